#include "skin/mask_dialog.h"

#include "framework/dc.h"
#include "skin/mask_region.h"
#include "skin/skin_dpi.h"

namespace derovavuruv {

using skin::MaskPixels;
using skin::MaskSide;
using skin::Resampling;
using skin::ScanMaskRuns;

bool MaskDialog::OnInitDialog()
{
    frame::Dialog::OnInitDialog();
    HideFocusCuesUntilKeyboard();
    KeepDialogDpiScalingOwn(Handle());
    m_dpi = WindowDpi(Handle());
    LoadSkinAtDpi();
    return true;
}

void MaskDialog::LoadSkinAtDpi()
{
    if (LoadBitmapForDpi(m_mask, m_pictures.mask, m_dpi, Resampling::Nearest)) {
        m_maskLoaded = true;
        BITMAP bm{};
        m_mask.Describe(&bm);
        frame::Rect outer, client;
        GetWindowRect(&outer);
        GetClientRect(&client);
        int frameWidth = outer.Width() - client.Width();
        int frameHeight = outer.Height() - client.Height();
        // Half the frame width on each side, as the frame is laid out; an odd width loses a pixel.
        SetWindowPos(nullptr, 0, 0, bm.bmWidth + (frameWidth / 2) * 2, bm.bmHeight + frameHeight,
                     SWP_NOMOVE | SWP_NOZORDER);
        ApplyMaskRegion();
    }

    if (LoadBitmapForDpi(m_background, m_pictures.background, m_dpi, Resampling::Smooth)) {
        m_backgroundLoaded = true;
        InvalidateRect(nullptr, TRUE);
    }
}

void MaskDialog::OnDpiChanged(UINT) {}

void MaskDialog::HideFocusCuesUntilKeyboard()
{
    // A dialog opened over one in which the keyboard is in use shows them at once, as its owner does.
    HWND owner = ::GetWindow(Handle(), GW_OWNER);
    const bool ownerShows = owner && !(::SendMessageW(owner, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    Send(WM_CHANGEUISTATE, MAKEWPARAM(ownerShows ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

LRESULT MaskDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE: {
        // Wine keeps no UI state of its own (WM_QUERYUISTATE answers 0 there): the dialog keeps it for
        // its skin controls, and passes the message on for the system's own bookkeeping.
        const UINT before = m_uiState;
        if (LOWORD(wParam) == UIS_SET)
            m_uiState |= HIWORD(wParam);
        else if (LOWORD(wParam) == UIS_CLEAR)
            m_uiState &= ~static_cast<UINT>(HIWORD(wParam));
        const LRESULT result = Default();
        // The whole window, picture first: a transparent label repainted alone would draw its glyphs again
        // over their own edges, and look bolder than before.
        if (m_uiState != before)
            ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return result;
    }
    case WM_QUERYUISTATE:
        return m_uiState;
    case WM_DPICHANGED: {
        // The window keeps the place the system suggests and takes the skin's size at the new DPI.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        m_dpi = LOWORD(wParam);
        SetWindowPos(nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        LoadSkinAtDpi();
        OnDpiChanged(m_dpi);
        return 0;
    }
    case WM_ERASEBKGND: {
        frame::Dc dc(reinterpret_cast<HDC>(wParam));
        return OnEraseBkgnd(&dc) ? TRUE : FALSE;
    }
    default:
        return frame::Dialog::WindowProc(message, wParam, lParam);
    }
}

void MaskDialog::OnPaint()
{
    if (!m_backgroundLoaded) {
        Default();
        return;
    }
    frame::PaintDc dc(Handle());
    BITMAP bm{};
    m_background.Describe(&bm);
    frame::MemoryDc memory(dc);
    frame::SelectedObject selected(memory, m_background);
    frame::Rect rc;
    GetClientRect(&rc);
    dc.StretchBlt(0, 0, rc.Width(), rc.Height(), memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
}

bool MaskDialog::OnEraseBkgnd(frame::Dc*)
{
    // OnPaint covers the whole client area; erasing first would only flicker.
    if (m_backgroundLoaded)
        return true;
    return Default() != 0;
}

HBRUSH MaskDialog::OnCtlColor(frame::Dc* dc, frame::Window* control, UINT kind)
{
    HBRUSH brush = frame::Dialog::OnCtlColor(dc, control, kind);
    if (kind == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return brush;
}

void MaskDialog::ApplyMaskRegion()
{
    if (!m_maskLoaded)
        return;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool read;
    {
        frame::ClientDc screen(nullptr);
        read = ReadMaskPixels(m_mask, screen, pixels, width, height);
    }
    if (!read)
        return;
    frame::Region full;
    full.CreateRect(0, 0, width, height);
    // The white pixels are gathered as runs of a row rather than one region per pixel: the same pixel
    // set with one union per run.
    frame::Region outside;
    outside.CreateRect(0, 0, 0, 0);
    UnionRuns(outside, ScanMaskRuns(MaskPixels{pixels.data(), width, height}, MaskSide::Outside));
    full.Combine(full, outside, RGN_DIFF);
    SetWindowRgn(full.Detach(), TRUE);
}

}  // namespace derovavuruv
