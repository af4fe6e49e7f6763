// CButton, CStatic, CProgressCtrl: the standard controls, created by code and subclassed at once.
//
// Conventions: Create makes the control as a child of pParentWnd and binds this object to it, so that the
// derived class's WindowProc gets its messages; PreSubclassWindow runs before the first of them. Messages
// sent during the creation itself (WM_CREATE and the like) go to the platform's procedure only. The
// object does not own the window (it ends with its parent) and is used by the parent's thread.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/wnd.h"

class CButton : public CWnd {
public:
    virtual BOOL Create(const wchar_t* caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
};

class CStatic : public CWnd {
public:
    virtual BOOL Create(const wchar_t* text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
};

class CProgressCtrl : public CWnd {
public:
    // Registers the common control class first, so that callers need not have done so.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
};
