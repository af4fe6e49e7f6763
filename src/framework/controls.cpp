/*
 * Each Create supplies a window class name and leaves creating and binding the window to
 * CreateControl.
 */
#include "framework/controls.h"

BOOL CButton::Create(const wchar_t* caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(L"BUTTON", caption, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatic::Create(const wchar_t* text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(L"STATIC", text, dwStyle, rect, pParentWnd, nID);
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Without this registration the window's creation can fail because its class is unknown.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    return CreateControl(PROGRESS_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
}
