#include "skin/skin_button.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "framework/dc.h"
#include "skin/mask_region.h"
#include "skin/skin_dpi.h"

namespace derovavuruv {

using skin::Resampling;

namespace {

// The skin's accent, the pink of its buttons and progress bar.
const COLORREF kAccent = RGB(246, 86, 159);
const COLORREF kRing = RGB(255, 255, 255);
// Buttons at least this high (at 96 DPI) have room for a ring inside; smaller glyphs change colour instead.
const int kRingMinHeight = 24;

}  // namespace

std::unique_ptr<CSkinButton> CreateSkinButton(CWnd* pParent, const SkinButtonArgs& args)
{
    auto button = std::make_unique<CSkinButton>();
    button->Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | (args.checkBox ? BS_AUTOCHECKBOX : BS_PUSHBUTTON),
                   CRect(0, 0, 0, 0), pParent, args.id);
    button->SkinAndPlace(args.face, args.mask, args.x, args.y);
    return button;
}

bool CSkinButton::SkinAndPlace(UINT face, UINT mask, int x, int y)
{
    if (face == 0)
        return false;
    m_skin = Skin{face, mask, x, y};
    m_nDpi = 0;
    ApplyDpi(WindowDpi(::GetParent(m_hWnd)));
    ShowWindow(SW_SHOWNORMAL);
    return true;
}

void CSkinButton::ApplyDpi(UINT nDpi)
{
    if (nDpi == m_nDpi || m_skin.face == 0)
        return;
    m_nDpi = nDpi;
    CBitmap face;
    BITMAP bm{};
    if (face.LoadBitmap(m_skin.face))
        face.GetBitmap(&bm);
    MoveWindow(ScaleToDpi(m_skin.x, nDpi), ScaleToDpi(m_skin.y, nDpi), ScaleToDpi(bm.bmWidth, nDpi),
               ScaleToDpi(bm.bmHeight, nDpi), TRUE);
    LoadSkinBitmaps();
}

void CSkinButton::LoadSkinBitmaps()
{
    m_bmpFace.DeleteObject();
    m_bmpMask.DeleteObject();
    LoadBitmapForDpi(m_bmpFace, m_skin.face, m_nDpi, Resampling::Smooth);
    if (m_skin.mask) {
        LoadBitmapForDpi(m_bmpMask, m_skin.mask, m_nDpi, Resampling::Nearest);
        CRgn region;
        if (region.Attach(MaskBitmapToRegion(m_bmpMask, this)))
            SetWindowRgn(region.Detach(), TRUE);
    }
}

void CSkinButton::PreSubclassWindow()
{
    DWORD style = GetStyle() & 0xFFFF;
    m_nKind = (style & 0x3) == 0x3 ? BS_CHECKBOX : 0;
    CButton::PreSubclassWindow();
    // Owner-drawn, the platform keeps no check state of its own and asks for every drawing.
    ModifyStyle(0, BS_OWNERDRAW, 0);
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;  // DrawItem covers the whole button
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOUSELEAVE:
        return OnMouseLeave(wParam, lParam);
    case BM_SETCHECK:
        return OnBmSetCheck(wParam, lParam);
    case BM_GETCHECK:
        return OnBmGetCheck(wParam, lParam);
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case BM_SETSTYLE:
        // The dialog manager marks the focused push button as the default one; the button stays
        // owner-drawn (its type would be replaced) and tells the default apart by the focus itself.
        if (lParam)
            InvalidateRect(nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        // Focus reached by Tab or the arrow keys shows the focus cues from now on, as the dialog manager
        // does on Windows; Wine's sends nothing of the kind.
        if (::GetKeyState(VK_TAB) < 0 || ::GetKeyState(VK_LEFT) < 0 || ::GetKeyState(VK_RIGHT) < 0
            || ::GetKeyState(VK_UP) < 0 || ::GetKeyState(VK_DOWN) < 0)
            ::SendMessageW(::GetAncestor(m_hWnd, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return Default();
    case WM_UPDATEUISTATE: {
        LRESULT result = Default();
        InvalidateRect(nullptr, TRUE);
        return result;
    }
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

bool CSkinButton::IsOverButton(CPoint screenPoint) const
{
    return ::WindowFromPoint(screenPoint) == m_hWnd;
}

void CSkinButton::OnLButtonDown(UINT, CPoint)
{
    if (m_bHovering) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_CANCEL | TME_LEAVE, m_hWnd, 0};
        if (::_TrackMouseEvent(&tme))
            m_bHovering = false;
    }
    Default();  // capture, focus, pushed state
    m_bLButtonDown = true;
}

void CSkinButton::OnLButtonUp(UINT, CPoint point)
{
    if (m_nKind == BS_CHECKBOX) {
        CPoint screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        if (IsOverButton(screen))
            SendMessage(BM_SETCHECK, !m_bChecked, 0);
    }
    m_bLButtonDown = false;
    Default();  // releases the capture; BN_CLICKED when released over the button
}

void CSkinButton::OnMouseMove(UINT, CPoint point)
{
    if (m_bLButtonDown && ::GetCapture() == m_hWnd) {
        CPoint screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        bool inside = IsOverButton(screen);
        bool pushed = (GetState() & BST_PUSHED) != 0;
        if (pushed != inside) {
            SendMessage(BM_SETSTATE, inside, 0);
            InvalidateRect(nullptr, TRUE);
        }
    } else if (!m_bHovering) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
        if (::_TrackMouseEvent(&tme)) {
            m_bHovering = true;
            InvalidateRect(nullptr, TRUE);
        }
    }
    Default();
}

LRESULT CSkinButton::OnMouseLeave(WPARAM, LPARAM)
{
    m_bHovering = false;
    InvalidateRect(nullptr, TRUE);
    return 0;
}

void CSkinButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A fast second click is a second press, and its release a second BN_CLICKED.
    SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CSkinButton::OnKillFocus(CWnd*)
{
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        m_bLButtonDown = false;
    }
    Default();
}

void CSkinButton::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Auto-repeated key-downs toggle as well.
    if (m_nKind == BS_CHECKBOX && nChar == VK_SPACE)
        SendMessage(BM_SETCHECK, !m_bChecked, 0);
    Default();
}

LRESULT CSkinButton::OnBmSetCheck(WPARAM wParam, LPARAM)
{
    m_bChecked = m_nKind == BS_CHECKBOX && wParam != 0;
    InvalidateRect(nullptr, TRUE);
    return 0;
}

LRESULT CSkinButton::OnBmGetCheck(WPARAM, LPARAM)
{
    return m_bChecked ? 1 : 0;
}

void CSkinButton::DrawItem(DRAWITEMSTRUCT* pDrawItemStruct)
{
    POINT cursor;
    if (m_bLButtonDown && ::GetCapture() == m_hWnd && ::GetCursorPos(&cursor)) {
        // The default procedure pushes over the client rectangle; the shape decides here. Setting the
        // state redraws, so the drawing happens in that nested request.
        bool inside = IsOverButton(cursor);
        bool pushed = (GetState() & BST_PUSHED) != 0;
        if (inside && !pushed) {
            SendMessage(BM_SETSTATE, TRUE, 0);
            return;
        }
        if (!inside && pushed) {
            SendMessage(BM_SETSTATE, FALSE, 0);
            return;
        }
    }

    CDC dc(pDrawItemStruct->hDC);
    CRect rc(pDrawItemStruct->rcItem);
    UINT state = pDrawItemStruct->itemState;
    // One face for every state: pressed, checked, hovered and disabled look as the button always does.
    if (!m_bmpFace.GetSafeHandle()) {
        dc.FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    DrawStateBitmap(&dc, m_bmpFace, rc);
    if (ShowsFocusMark(state))
        DrawFocusMark(&dc, rc);
}

bool CSkinButton::ShowsFocusMark(UINT itemState) const
{
    if (!(itemState & ODS_FOCUS) || (itemState & ODS_NOFOCUSRECT))
        return false;
    // The window's state rather than the button's own: a child made after the state was set has not
    // heard of it.
    return !(::SendMessageW(::GetAncestor(m_hWnd, GA_ROOT), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void CSkinButton::DrawFocusMark(CDC* pDC, const CRect& rc)
{
    if (rc.Height() < ScaleToDpi(kRingMinHeight, m_nDpi)) {
        // The glyph in the accent colour where its mask is solid; its anti-aliased edge stays as the
        // face draws it, since the mask blend mixes the bits of two colours rather than the colours.
        std::vector<uint32_t> mask, face;
        int width = 0, height = 0, faceWidth = 0, faceHeight = 0;
        if (!ReadMaskPixels(m_bmpMask, *pDC, mask, width, height)
            || !ReadMaskPixels(m_bmpFace, *pDC, face, faceWidth, faceHeight) || width != faceWidth
            || height != faceHeight)
            return;
        for (size_t i = 0; i < face.size(); ++i)
            if ((mask[i] & 0x00FFFFFFu) == 0)
                face[i] = (GetRValue(kAccent) << 16) | (GetGValue(kAccent) << 8) | GetBValue(kAccent);
        BITMAPINFO info = TopDownPixels32(width, height);
        void* bits = nullptr;
        CBitmap accent;
        if (!accent.Attach(::CreateDIBSection(*pDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0)))
            return;
        memcpy(bits, face.data(), face.size() * sizeof(uint32_t));
        DrawStateBitmap(pDC, accent, rc);
        return;
    }
    // A ring following the pill inside its edge.
    const int inset = ScaleToDpi(4, m_nDpi);
    const int width = ScaleToDpi(2, m_nDpi);
    const int round = rc.Height() - 2 * inset;
    CPen pen;
    pen.CreatePen(PS_INSIDEFRAME, width, kRing);
    CSelectObject penSelected(*pDC, pen);
    CSelectObject brushSelected(*pDC, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(*pDC, rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset, round, round);
}

LRESULT CSkinButton::OnGetDlgCode()
{
    // A push button to the dialog manager, whatever the button's kind: Enter presses the focused one.
    return DLGC_BUTTON | (::GetFocus() == m_hWnd ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void CSkinButton::DrawStateBitmap(CDC* pDC, HBITMAP hFace, const CRect& rc)
{
    const int w = rc.Width(), h = rc.Height();
    BITMAP bm{};
    ::GetObjectW(hFace, sizeof(bm), &bm);
    CMemoryDC faceDC(*pDC);
    CSelectObject faceSelected(faceDC, hFace);

    if (!m_bmpMask.GetSafeHandle()) {
        pDC->StretchBlt(0, 0, w, h, faceDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        return;
    }
    // ((old XOR face) AND mask) XOR face: the face where the mask is black, what was there where it is
    // white, a blend on the grey edges that the region keeps.
    CMemoryDC maskDC(*pDC);
    CSelectObject maskSelected(maskDC, m_bmpMask);
    CBitmap work;
    work.CreateCompatibleBitmap(pDC, w, h);
    CMemoryDC workDC(*pDC);
    CSelectObject workSelected(workDC, work);
    workDC.BitBlt(0, 0, w, h, *pDC, 0, 0, SRCCOPY);
    workDC.StretchBlt(0, 0, w, h, faceDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCINVERT);
    workDC.StretchBlt(0, 0, w, h, maskDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCAND);
    workDC.StretchBlt(0, 0, w, h, faceDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCINVERT);
    pDC->BitBlt(0, 0, w, h, workDC, 0, 0, SRCCOPY);
}

}  // namespace derovavuruv
