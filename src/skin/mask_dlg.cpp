#include "skin/mask_dlg.h"

#include "framework/dc.h"
#include "skin/mask_region.h"
#include "skin/skin_dpi.h"

namespace derovavuruv {

using skin::MaskPixels;
using skin::MaskSide;
using skin::Resampling;
using skin::ScanMaskRuns;

BOOL CMaskDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HideFocusCuesUntilKeyboard();
    KeepDialogDpiScalingOwn(m_hWnd);
    m_nDpi = WindowDpi(m_hWnd);
    LoadSkinAtDpi();
    return TRUE;
}

void CMaskDlg::LoadSkinAtDpi()
{
    if (LoadBitmapForDpi(m_bmpMask, m_pictures.mask, m_nDpi, Resampling::Nearest)) {
        m_bMaskLoaded = true;
        BITMAP bm{};
        m_bmpMask.GetBitmap(&bm);
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        int frameWidth = rcWindow.Width() - rcClient.Width();
        int frameHeight = rcWindow.Height() - rcClient.Height();
        // Half the frame width on each side, as the frame is laid out; an odd width loses a pixel.
        SetWindowPos(nullptr, 0, 0, bm.bmWidth + (frameWidth / 2) * 2, bm.bmHeight + frameHeight,
                     SWP_NOMOVE | SWP_NOZORDER);
        ApplyMaskRegion();
    }

    if (LoadBitmapForDpi(m_bmpBk, m_pictures.background, m_nDpi, Resampling::Smooth)) {
        m_bBkLoaded = true;
        InvalidateRect(nullptr, TRUE);
    }
}

void CMaskDlg::OnDpiChanged(UINT)
{}

void CMaskDlg::HideFocusCuesUntilKeyboard()
{
    // A dialog opened over one in which the keyboard is in use shows them at once, as its owner does.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    const bool ownerShows = owner && !(::SendMessageW(owner, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(ownerShows ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

LRESULT CMaskDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE: {
        // Wine keeps no UI state of its own (WM_QUERYUISTATE answers 0 there): the dialog keeps it for
        // its skin controls, and passes the message on for the system's own bookkeeping.
        const UINT before = m_nUiState;
        if (LOWORD(wParam) == UIS_SET)
            m_nUiState |= HIWORD(wParam);
        else if (LOWORD(wParam) == UIS_CLEAR)
            m_nUiState &= ~static_cast<UINT>(HIWORD(wParam));
        const LRESULT result = Default();
        // The whole window, picture first: a transparent label repainted alone would draw its glyphs again
        // over their own edges, and look bolder than before.
        if (m_nUiState != before)
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return result;
    }
    case WM_QUERYUISTATE:
        return m_nUiState;
    case WM_DPICHANGED: {
        // The window keeps the place the system suggests and takes the skin's size at the new DPI.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        m_nDpi = LOWORD(wParam);
        SetWindowPos(nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        LoadSkinAtDpi();
        OnDpiChanged(m_nDpi);
        return 0;
    }
    case WM_ERASEBKGND: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        return OnEraseBkgnd(&dc) ? TRUE : FALSE;
    }
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CMaskDlg::OnPaint()
{
    if (!m_bBkLoaded) {
        Default();
        return;
    }
    CPaintDC dc(m_hWnd);
    BITMAP bm{};
    m_bmpBk.GetBitmap(&bm);
    CMemoryDC memory(dc);
    CSelectObject selected(memory, m_bmpBk);
    CRect rc;
    GetClientRect(&rc);
    dc.StretchBlt(0, 0, rc.Width(), rc.Height(), memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
}

bool CMaskDlg::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area; erasing first would only flicker.
    if (m_bBkLoaded)
        return true;
    return Default() != 0;
}

HBRUSH CMaskDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return brush;
}

void CMaskDlg::ApplyMaskRegion()
{
    if (!m_bMaskLoaded)
        return;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool read;
    {
        CClientDC screen(nullptr);
        read = ReadMaskPixels(m_bmpMask, screen, pixels, width, height);
    }
    if (!read)
        return;
    CRgn full;
    full.CreateRectRgn(0, 0, width, height);
    // The white pixels are gathered as runs of a row rather than one region per pixel: the same pixel
    // set with one union per run.
    CRgn outside;
    outside.CreateRectRgn(0, 0, 0, 0);
    UnionRuns(outside, ScanMaskRuns(MaskPixels{pixels.data(), width, height}, MaskSide::Outside));
    full.CombineRgn(full, outside, RGN_DIFF);
    SetWindowRgn(full.Detach(), TRUE);
}

}  // namespace derovavuruv
