#include "skin/skin_button.h"

#include <commctrl.h>

#include "framework/dc.h"
#include "skin/mask_region.h"

std::unique_ptr<CSkinButton> CreateSkinButton(CWnd* pParent, UINT nID, int x, int y, UINT nNormalID, UINT nDownID,
                                              UINT nOverID, UINT nDisabledID, UINT nMaskID, BOOL bCheckBox)
{
    auto button = std::make_unique<CSkinButton>();
    button->Create(L"", WS_CHILD | WS_VISIBLE | (bCheckBox ? BS_AUTOCHECKBOX : BS_PUSHBUTTON), CRect(0, 0, 0, 0),
                   pParent, nID);
    button->SkinAndPlace(nNormalID, nDownID, nOverID, nDisabledID, nMaskID, x, y);
    return button;
}

BOOL CSkinButton::SkinAndPlace(UINT nNormalID, UINT nDownID, UINT nOverID, UINT nDisabledID, UINT nMaskID, int x,
                               int y)
{
    if (nNormalID == 0 || nDownID == 0)
        return FALSE;
    CBitmap normal;
    BITMAP bm{};
    if (normal.LoadBitmap(nNormalID))
        normal.GetBitmap(&bm);
    MoveWindow(x, y, bm.bmWidth, bm.bmHeight, TRUE);
    LoadSkinBitmaps(nNormalID, nDownID, nOverID, nDisabledID, nMaskID);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CSkinButton::LoadSkinBitmaps(UINT nNormalID, UINT nDownID, UINT nOverID, UINT nDisabledID, UINT nMaskID)
{
    m_bmpNormal.DeleteObject();
    m_bmpDown.DeleteObject();
    m_bmpOver.DeleteObject();
    m_bmpDisabled.DeleteObject();
    m_bmpMask.DeleteObject();

    if (nNormalID)
        m_bmpNormal.LoadBitmap(nNormalID);
    if (nDownID)
        m_bmpDown.LoadBitmap(nDownID);
    if (nOverID)
        m_bmpOver.LoadBitmap(nOverID);
    if (UINT disabled = nDisabledID ? nDisabledID : nNormalID)
        m_bmpDisabled.LoadBitmap(disabled);
    if (nMaskID) {
        m_bmpMask.LoadBitmap(nMaskID);
        CRgn region;
        if (region.Attach(MaskBitmapToRegion(m_bmpMask, this))) {
            m_hShapeRgn = region.Detach();
            SetWindowRgn(m_hShapeRgn, TRUE);
        }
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
    const CBitmap* face;
    if (state & ODS_DISABLED)
        face = &m_bmpDisabled;
    else if ((state & ODS_SELECTED) || m_bChecked)
        face = &m_bmpDown;
    else
        face = &m_bmpNormal;
    if (!face->GetSafeHandle()) {
        dc.FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    if (face == &m_bmpNormal && m_bHovering && m_bmpOver.GetSafeHandle())
        face = &m_bmpOver;
    DrawStateBitmap(&dc, *face, rc);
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
