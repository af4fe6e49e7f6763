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

std::unique_ptr<SkinButton> CreateSkinButton(frame::Window* parent, const SkinButtonArgs& args)
{
    auto button = std::make_unique<SkinButton>();
    button->Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | (args.checkBox ? BS_AUTOCHECKBOX : BS_PUSHBUTTON),
                   frame::Rect(0, 0, 0, 0), parent, args.id);
    button->SkinAndPlace(args.face, args.mask, args.x, args.y);
    return button;
}

bool SkinButton::SkinAndPlace(UINT face, UINT mask, int x, int y)
{
    if (face == 0)
        return false;
    m_skin = Skin{face, mask, x, y};
    m_dpi = 0;
    ApplyDpi(WindowDpi(::GetParent(Handle())));
    ShowWindow(SW_SHOWNORMAL);
    return true;
}

void SkinButton::ApplyDpi(UINT dpi)
{
    if (dpi == m_dpi || m_skin.face == 0)
        return;
    m_dpi = dpi;
    frame::Bitmap face;
    BITMAP bm{};
    if (face.Load(m_skin.face))
        face.Describe(&bm);
    MoveWindow(ScaleToDpi(m_skin.x, dpi), ScaleToDpi(m_skin.y, dpi), ScaleToDpi(bm.bmWidth, dpi),
               ScaleToDpi(bm.bmHeight, dpi), TRUE);
    LoadSkinBitmaps();
}

void SkinButton::LoadSkinBitmaps()
{
    m_face.Delete();
    m_mask.Delete();
    LoadBitmapForDpi(m_face, m_skin.face, m_dpi, Resampling::Smooth);
    if (m_skin.mask) {
        LoadBitmapForDpi(m_mask, m_skin.mask, m_dpi, Resampling::Nearest);
        frame::Region region;
        if (region.Attach(MaskBitmapToRegion(m_mask, this)))
            SetWindowRgn(region.Detach(), TRUE);
    }
}

void SkinButton::OnBind()
{
    DWORD style = GetStyle() & 0xFFFF;
    m_kind = (style & 0x3) == 0x3 ? BS_CHECKBOX : 0;
    frame::Button::OnBind();
    // Owner-drawn, the platform keeps no check state of its own and asks for every drawing.
    ModifyStyle(0, BS_OWNERDRAW, 0);
}

LRESULT SkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;  // DrawItem covers the whole button
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), frame::Point(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), frame::Point(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), frame::Point(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), frame::Point(lParam));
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
            ::SendMessageW(::GetAncestor(Handle(), GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return Default();
    case WM_UPDATEUISTATE: {
        LRESULT result = Default();
        InvalidateRect(nullptr, TRUE);
        return result;
    }
    default:
        return frame::Button::WindowProc(message, wParam, lParam);
    }
}

bool SkinButton::IsOverButton(frame::Point screenPoint) const
{
    return ::WindowFromPoint(screenPoint) == Handle();
}

void SkinButton::OnLButtonDown(UINT, frame::Point)
{
    if (m_hovering) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_CANCEL | TME_LEAVE, Handle(), 0};
        if (::_TrackMouseEvent(&tme))
            m_hovering = false;
    }
    Default();  // capture, focus, pushed state
    m_leftButtonDown = true;
}

void SkinButton::OnLButtonUp(UINT, frame::Point point)
{
    if (m_kind == BS_CHECKBOX) {
        frame::Point screen = point;
        ::ClientToScreen(Handle(), &screen);
        if (IsOverButton(screen))
            Send(BM_SETCHECK, !m_checked, 0);
    }
    m_leftButtonDown = false;
    Default();  // releases the capture; BN_CLICKED when released over the button
}

void SkinButton::OnMouseMove(UINT, frame::Point point)
{
    if (m_leftButtonDown && ::GetCapture() == Handle()) {
        frame::Point screen = point;
        ::ClientToScreen(Handle(), &screen);
        bool inside = IsOverButton(screen);
        bool pushed = (GetState() & BST_PUSHED) != 0;
        if (pushed != inside) {
            Send(BM_SETSTATE, inside, 0);
            InvalidateRect(nullptr, TRUE);
        }
    } else if (!m_hovering) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
        if (::_TrackMouseEvent(&tme)) {
            m_hovering = true;
            InvalidateRect(nullptr, TRUE);
        }
    }
    Default();
}

LRESULT SkinButton::OnMouseLeave(WPARAM, LPARAM)
{
    m_hovering = false;
    InvalidateRect(nullptr, TRUE);
    return 0;
}

void SkinButton::OnLButtonDblClk(UINT flags, frame::Point point)
{
    // A fast second click is a second press, and its release a second BN_CLICKED.
    Send(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void SkinButton::OnKillFocus(frame::Window*)
{
    if (::GetCapture() == Handle()) {
        ::ReleaseCapture();
        m_leftButtonDown = false;
    }
    Default();
}

void SkinButton::OnKeyDown(UINT key, UINT, UINT)
{
    // Auto-repeated key-downs toggle as well.
    if (m_kind == BS_CHECKBOX && key == VK_SPACE)
        Send(BM_SETCHECK, !m_checked, 0);
    Default();
}

LRESULT SkinButton::OnBmSetCheck(WPARAM wParam, LPARAM)
{
    m_checked = m_kind == BS_CHECKBOX && wParam != 0;
    InvalidateRect(nullptr, TRUE);
    return 0;
}

LRESULT SkinButton::OnBmGetCheck(WPARAM, LPARAM)
{
    return m_checked ? 1 : 0;
}

void SkinButton::DrawItem(DRAWITEMSTRUCT* item)
{
    POINT cursor;
    if (m_leftButtonDown && ::GetCapture() == Handle() && ::GetCursorPos(&cursor)) {
        // The default procedure pushes over the client rectangle; the shape decides here. Setting the
        // state redraws, so the drawing happens in that nested request.
        bool inside = IsOverButton(cursor);
        bool pushed = (GetState() & BST_PUSHED) != 0;
        if (inside && !pushed) {
            Send(BM_SETSTATE, TRUE, 0);
            return;
        }
        if (!inside && pushed) {
            Send(BM_SETSTATE, FALSE, 0);
            return;
        }
    }

    frame::Dc dc(item->hDC);
    frame::Rect rc(item->rcItem);
    UINT state = item->itemState;
    // One face for every state: pressed, checked, hovered and disabled look as the button always does.
    if (!m_face.Handle()) {
        dc.FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    DrawStateBitmap(&dc, m_face, rc);
    if (ShowsFocusMark(state))
        DrawFocusMark(&dc, rc);
}

bool SkinButton::ShowsFocusMark(UINT itemState) const
{
    if (!(itemState & ODS_FOCUS) || (itemState & ODS_NOFOCUSRECT))
        return false;
    // The window's state rather than the button's own: a child made after the state was set has not
    // heard of it.
    return !(::SendMessageW(::GetAncestor(Handle(), GA_ROOT), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void SkinButton::DrawFocusMark(frame::Dc* dc, const frame::Rect& rc)
{
    if (rc.Height() < ScaleToDpi(kRingMinHeight, m_dpi)) {
        // The glyph in the accent colour where its mask is solid; its anti-aliased edge stays as the
        // face draws it, since the mask blend mixes the bits of two colours rather than the colours.
        std::vector<uint32_t> mask, face;
        int width = 0, height = 0, faceWidth = 0, faceHeight = 0;
        if (!ReadMaskPixels(m_mask, *dc, mask, width, height)
            || !ReadMaskPixels(m_face, *dc, face, faceWidth, faceHeight) || width != faceWidth
            || height != faceHeight)
            return;
        for (size_t i = 0; i < face.size(); ++i)
            if ((mask[i] & 0x00FFFFFFu) == 0)
                face[i] = (GetRValue(kAccent) << 16) | (GetGValue(kAccent) << 8) | GetBValue(kAccent);
        BITMAPINFO info = frame::TopDownPixels32(width, height);
        void* bits = nullptr;
        frame::Bitmap accent;
        if (!accent.Attach(::CreateDIBSection(*dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)))
            return;
        memcpy(bits, face.data(), face.size() * sizeof(uint32_t));
        DrawStateBitmap(dc, accent, rc);
        return;
    }
    // A ring following the pill inside its edge.
    const int inset = ScaleToDpi(4, m_dpi);
    const int width = ScaleToDpi(2, m_dpi);
    const int round = rc.Height() - 2 * inset;
    frame::Pen pen;
    pen.Create(PS_INSIDEFRAME, width, kRing);
    frame::SelectedObject penSelected(*dc, pen);
    frame::SelectedObject brushSelected(*dc, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(*dc, rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset, round, round);
}

LRESULT SkinButton::OnGetDlgCode()
{
    // A push button to the dialog manager, whatever the button's kind: Enter presses the focused one.
    return DLGC_BUTTON | (::GetFocus() == Handle() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void SkinButton::DrawStateBitmap(frame::Dc* dc, HBITMAP face, const frame::Rect& rc)
{
    const int w = rc.Width(), h = rc.Height();
    BITMAP bm{};
    ::GetObjectW(face, sizeof(bm), &bm);
    frame::MemoryDc faceDC(*dc);
    frame::SelectedObject faceSelected(faceDC, face);

    if (!m_mask.Handle()) {
        dc->StretchBlt(0, 0, w, h, faceDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        return;
    }
    // ((old XOR face) AND mask) XOR face: the face where the mask is black, what was there where it is
    // white, a blend on the grey edges that the region keeps.
    frame::MemoryDc maskDC(*dc);
    frame::SelectedObject maskSelected(maskDC, m_mask);
    frame::Bitmap work;
    work.CreateCompatible(*dc, w, h);
    frame::MemoryDc workDC(*dc);
    frame::SelectedObject workSelected(workDC, work);
    workDC.BitBlt(0, 0, w, h, *dc, 0, 0, SRCCOPY);
    workDC.StretchBlt(0, 0, w, h, faceDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCINVERT);
    workDC.StretchBlt(0, 0, w, h, maskDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCAND);
    workDC.StretchBlt(0, 0, w, h, faceDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCINVERT);
    dc->BitBlt(0, 0, w, h, workDC, 0, 0, SRCCOPY);
}

}  // namespace derovavuruv
