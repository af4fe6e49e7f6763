// CWnd: a window handle and the C++ object that handles the window's messages.
//
// Conventions:
// - A CWnd never owns its window: destroying the object does not destroy the window, it only hands the
//   window back to its original procedure. Windows of dialogs and controls end with their parent.
// - Binding: an object is bound to its window in a process-wide table, entered when the object subclasses
//   the window (controls right after creation, dialogs at WM_INITDIALOG) and left at WM_NCDESTROY. The
//   table is read under a shared lock from any thread, without a request to the window system, so
//   FromHandle finds the bound object from anywhere; a window
//   without a bound object gets a temporary wrapper that belongs to the calling thread and lives until
//   that thread ends.
// - Messages: each class overrides WindowProc with a switch over the messages it handles (its message
//   map) and passes the others to its base class; CWnd::WindowProc routes WM_COMMAND to OnCommand, reflects
//   WM_DRAWITEM to the child's DrawItem, turns WM_CTLCOLOR* into OnCtlColor and gives everything else to
//   Default(), the procedure the window had before it was subclassed.
// - Threads: the one-line methods may be called from any thread as far as Win32 allows; the message
//   handlers run on the window's own thread. No C++ exception leaves a window procedure (the program is
//   built without them).
#pragma once

#include <windows.h>

#include "framework/geometry.h"

class CDC;

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The bound object, or a temporary wrapper of the calling thread; null for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    // The bound object only; null when none is bound.
    static CWnd* FromHandlePermanent(HWND hWnd);

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    void GetWindowRect(RECT* rc) const { ::GetWindowRect(m_hWnd, rc); }
    void GetClientRect(RECT* rc) const { ::GetClientRect(m_hWnd, rc); }
    BOOL SetWindowPos(const CWnd* pInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
    {
        return ::SetWindowPos(m_hWnd, pInsertAfter ? pInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
    }
    void InvalidateRect(const RECT* rc, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, rc, bErase); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    // nFlags are SetWindowPos flags; when not 0 the frame is recomputed with them.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    // The parent of a child window, the owner of a popup (as ::GetParent).
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    HMENU GetSystemMenu(BOOL bRevert) const { return ::GetSystemMenu(m_hWnd, bRevert); }
    // Over pAlternateOwner, else over the owner (the parent of a child window); over the work area of the
    // window's monitor when there is none, or when the owner is hidden or minimised. Kept on that monitor.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon)
    {
        return reinterpret_cast<HICON>(
            SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
    }
    // The window owns the region from this call on: pass a region detached from its CRgn.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
    BOOL SetWindowText(const wchar_t* text) { return ::SetWindowTextW(m_hWnd, text); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

    // Binds this object to an existing window and routes its messages to WindowProc. PreSubclassWindow
    // runs first, with m_hWnd already set. FALSE when the window is bound to another object.
    BOOL SubclassWindow(HWND hWnd);
    // Gives the window back its original procedure and unbinds it.
    HWND UnsubclassWindow();

    // The message handlers of the child controls that their parent reflects to them.
    virtual void DrawItem(DRAWITEMSTRUCT* pDrawItemStruct);

    HWND m_hWnd = nullptr;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PreSubclassWindow() {}
    // TRUE when the command was handled; otherwise the default procedure gets it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // The current message, passed unchanged to the window's original procedure.
    LRESULT Default();

    // Creates a window of a system class (a control) and subclasses it.
    BOOL CreateControl(const wchar_t* className, const wchar_t* text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, DWORD dwExStyle = 0);
    // Dispatches one message to WindowProc, keeping the current message for Default.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK StandardWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    Message m_current{0, 0, 0};
    WNDPROC m_pfnSuper = nullptr;
};
