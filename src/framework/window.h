// Window: a window handle and the C++ object that handles the window's messages.
//
// Conventions:
// - A Window never owns its window: destroying the object does not destroy the window, it only hands the
//   window back to its original procedure. Windows of dialogs and controls end with their parent.
// - Binding: an object is bound to its window when it subclasses it (controls right after creation,
//   dialogs at WM_INITDIALOG) and unbound at WM_NCDESTROY. The bindings are kept in the process's own
//   memory behind a lock, so FromHandle finds the bound object from any thread without asking the window
//   system; a window without a bound object gets a temporary wrapper that belongs to the calling thread
//   and lives until that thread ends.
// - Messages: each class overrides WindowProc with a switch over the messages it handles and passes the
//   others to its base class; Window::WindowProc routes WM_COMMAND to OnCommand, reflects WM_DRAWITEM to
//   the child's DrawItem, turns WM_CTLCOLOR* into OnCtlColor and gives everything else to Default(), the
//   procedure the window had before it was subclassed.
// - Threads: the one-line methods may be called from any thread as far as Win32 allows; the message
//   handlers run on the window's own thread. No C++ exception leaves a window procedure (the program is
//   built without them).
#pragma once

#include <windows.h>

#include "framework/geometry.h"

namespace derovavuruv::frame {

class Dc;

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The bound object, or a temporary wrapper of the calling thread; null for a null handle.
    static Window* FromHandle(HWND window);
    // The bound object only; null when none is bound.
    static Window* Bound(HWND window);

    HWND Handle() const { return m_handle; }
    operator HWND() const { return m_handle; }

    BOOL ShowWindow(int show) { return ::ShowWindow(m_handle, show); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_handle, x, y, width, height, repaint);
    }
    void GetWindowRect(RECT* rc) const { ::GetWindowRect(m_handle, rc); }
    void GetClientRect(RECT* rc) const { ::GetClientRect(m_handle, rc); }
    BOOL SetWindowPos(const Window* insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_handle, insertAfter ? insertAfter->m_handle : nullptr, x, y, cx, cy, flags);
    }
    void InvalidateRect(const RECT* rc, BOOL erase = TRUE) { ::InvalidateRect(m_handle, rc, erase); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_handle, nullptr, erase); }
    // flags are SetWindowPos flags; when not 0 the frame is recomputed with them.
    bool ModifyStyle(DWORD removed, DWORD added, UINT flags = 0);
    bool ModifyStyleEx(DWORD removed, DWORD added, UINT flags = 0);
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_handle, GWL_STYLE)); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_handle, message, wParam, lParam);
    }
    BOOL Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_handle, message, wParam, lParam);
    }
    // The parent of a child window, the owner of a popup (as ::GetParent).
    Window* GetParent() const { return FromHandle(::GetParent(m_handle)); }
    HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_handle, revert); }
    // Over alternateOwner, else over the owner (the parent of a child window); over the work area of the
    // window's monitor when there is none, or when the owner is hidden or minimised. Kept on that monitor.
    void CenterWindow(Window* alternateOwner = nullptr);
    HICON SetIcon(HICON icon, bool big)
    {
        return reinterpret_cast<HICON>(Send(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }
    // The window owns the region from this call on: pass a region detached from its Region.
    int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_handle, region, redraw); }
    BOOL SetText(const wchar_t* text) { return ::SetWindowTextW(m_handle, text); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_handle); }

    // Binds this object to an existing window and routes its messages to WindowProc. OnBind runs first,
    // with Handle() already set. False when the window is bound to another object.
    bool Bind(HWND window);
    // Gives the window back its original procedure and unbinds it.
    HWND Unbind();

    // The message handlers of the child controls that their parent reflects to them.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnBind() {}
    // True when the command was handled; otherwise the default procedure gets it.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual HBRUSH OnCtlColor(Dc* dc, Window* control, UINT kind);
    // The current message, passed unchanged to the window's original procedure.
    LRESULT Default();

    // Creates a window of a system class (a control) and subclasses it.
    bool CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, Window* parent,
                       UINT id, DWORD exStyle = 0);
    // Dispatches one message to WindowProc, keeping the current message for Default.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK StandardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND m_handle = nullptr;
    Message m_current{0, 0, 0};
    WNDPROC m_previousProc = nullptr;
};

}  // namespace derovavuruv::frame
