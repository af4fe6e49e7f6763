#include "framework/window.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "framework/dc.h"

namespace derovavuruv::frame {
namespace {

// Which object each bound window belongs to. Every message looks its window up here, and other threads may
// too: a window property would cost a request to the window system each time, where this is a lookup in
// the process's own memory under a shared lock.
class Bindings {
public:
    Window* Find(HWND window)
    {
        AcquireSRWLockShared(&m_lock);
        const auto found = m_bound.find(window);
        Window* bound = found == m_bound.end() ? nullptr : found->second;
        ReleaseSRWLockShared(&m_lock);
        return bound;
    }
    // False when the window is bound already.
    bool Add(HWND window, Window* object)
    {
        AcquireSRWLockExclusive(&m_lock);
        const bool added = m_bound.emplace(window, object).second;
        ReleaseSRWLockExclusive(&m_lock);
        return added;
    }
    void Remove(HWND window, const Window* object)
    {
        AcquireSRWLockExclusive(&m_lock);
        const auto found = m_bound.find(window);
        if (found != m_bound.end() && found->second == object)
            m_bound.erase(found);
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, Window*> m_bound;
};

// Never destroyed: a window may still get a message while the process runs its static destructors.
Bindings& TheBindings()
{
    static Bindings* const bindings = new Bindings;
    return *bindings;
}

// The style or the extended style (index), changed only when the bits differ; flags as for ModifyStyle.
bool ModifyWindowLong(HWND window, int index, DWORD removed, DWORD added, UINT flags)
{
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, index));
    const DWORD newStyle = (style & ~removed) | added;
    if (style == newStyle)
        return false;
    ::SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(newStyle));
    if (flags)
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return true;
}

}  // namespace

Window::~Window()
{
    if (m_handle && Bound(m_handle) == this)
        Unbind();
}

Window* Window::Bound(HWND window)
{
    return window ? TheBindings().Find(window) : nullptr;
}

Window* Window::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    if (Window* bound = Bound(window))
        return bound;
    // Wrappers are kept for the thread's life: callers may keep the pointer while they use the window,
    // and the number of distinct windows a thread looks up is small.
    thread_local std::map<HWND, std::unique_ptr<Window>> temporaries;
    std::unique_ptr<Window>& wrapper = temporaries[window];
    if (!wrapper) {
        wrapper.reset(new Window);
        wrapper->m_handle = window;
    }
    return wrapper.get();
}

bool Window::ModifyStyle(DWORD removed, DWORD added, UINT flags)
{
    return ModifyWindowLong(m_handle, GWL_STYLE, removed, added, flags);
}

bool Window::ModifyStyleEx(DWORD removed, DWORD added, UINT flags)
{
    return ModifyWindowLong(m_handle, GWL_EXSTYLE, removed, added, flags);
}

void Window::CenterWindow(Window* alternateOwner)
{
    HWND owner = alternateOwner ? alternateOwner->m_handle : nullptr;
    bool child = (GetStyle() & WS_CHILD) != 0;
    if (!owner)
        owner = child ? ::GetParent(m_handle) : ::GetWindow(m_handle, GW_OWNER);

    RECT placed;
    ::GetWindowRect(m_handle, &placed);
    RECT area, centre;
    if (child) {
        // A child is centred in its parent's client area, in the parent's coordinates.
        ::GetClientRect(owner, &area);
        centre = area;
    } else {
        bool useOwner = owner && ::IsWindowVisible(owner) && !::IsIconic(owner);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        ::GetMonitorInfoW(::MonitorFromWindow(useOwner ? owner : m_handle, MONITOR_DEFAULTTONEAREST), &info);
        area = info.rcWork;
        if (useOwner)
            ::GetWindowRect(owner, &centre);
        else
            centre = area;
    }

    int width = placed.right - placed.left;
    int height = placed.bottom - placed.top;
    int x = (centre.left + centre.right) / 2 - width / 2;
    int y = (centre.top + centre.bottom) / 2 - height / 2;
    if (x + width > area.right)
        x = area.right - width;
    if (x < area.left)
        x = area.left;
    if (y + height > area.bottom)
        y = area.bottom - height;
    if (y < area.top)
        y = area.top;
    ::SetWindowPos(m_handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Window::Bind(HWND window)
{
    if (!window || m_handle || !TheBindings().Add(window, this))
        return false;
    m_handle = window;
    OnBind();
    m_previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::StandardWindowProc)));
    return true;
}

HWND Window::Unbind()
{
    HWND window = m_handle;
    if (!window)
        return nullptr;
    if (m_previousProc)
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
    TheBindings().Remove(window, this);
    m_previousProc = nullptr;
    m_handle = nullptr;
    return window;
}

void Window::DrawItem(DRAWITEMSTRUCT*) {}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU) {
            if (Window* child = Bound(item->hwndItem)) {
                child->DrawItem(item);
                return TRUE;
            }
        }
        break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        Dc dc(reinterpret_cast<HDC>(wParam));
        return reinterpret_cast<LRESULT>(
            OnCtlColor(&dc, FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX));
    }
    default:
        break;
    }
    return Default();
}

bool Window::OnCommand(WPARAM, LPARAM)
{
    return false;
}

HBRUSH Window::OnCtlColor(Dc*, Window*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

LRESULT Window::Default()
{
    if (!m_previousProc)
        return ::DefWindowProcW(m_handle, m_current.message, m_current.wParam, m_current.lParam);
    return ::CallWindowProcW(m_previousProc, m_handle, m_current.message, m_current.wParam, m_current.lParam);
}

bool Window::CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect,
                           Window* parent, UINT id, DWORD exStyle)
{
    HWND window = ::CreateWindowExW(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, parent ? parent->m_handle : nullptr,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                    nullptr);
    if (!window)
        return false;
    return Bind(window);
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    Message saved = m_current;
    m_current = Message{message, wParam, lParam};
    LRESULT result = WindowProc(message, wParam, lParam);
    m_current = saved;
    return result;
}

LRESULT CALLBACK Window::StandardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* bound = Bound(window);
    if (!bound)
        return ::DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = bound->Dispatch(message, wParam, lParam);
    // The window is gone after this message: give it back its procedure and unbind the object.
    if (message == WM_NCDESTROY)
        bound->Unbind();
    return result;
}

}  // namespace derovavuruv::frame
