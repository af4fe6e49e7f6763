#include "framework/wnd.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "framework/dc.h"

namespace {

// Which object each bound window belongs to. Every message looks its window up here, and other threads may
// too: a window property would cost a request to the window system each time, where this is a lookup in
// the process's own memory under a shared lock.
class Bindings {
public:
    CWnd* Find(HWND hWnd)
    {
        AcquireSRWLockShared(&m_lock);
        const auto found = m_bound.find(hWnd);
        CWnd* bound = found == m_bound.end() ? nullptr : found->second;
        ReleaseSRWLockShared(&m_lock);
        return bound;
    }
    // False when the window is bound already.
    bool Add(HWND hWnd, CWnd* pWnd)
    {
        AcquireSRWLockExclusive(&m_lock);
        const bool added = m_bound.emplace(hWnd, pWnd).second;
        ReleaseSRWLockExclusive(&m_lock);
        return added;
    }
    void Remove(HWND hWnd, const CWnd* pWnd)
    {
        AcquireSRWLockExclusive(&m_lock);
        const auto found = m_bound.find(hWnd);
        if (found != m_bound.end() && found->second == pWnd)
            m_bound.erase(found);
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, CWnd*> m_bound;
};

// Never destroyed: a window may still get a message while the process runs its static destructors.
Bindings& TheBindings()
{
    static Bindings* const bindings = new Bindings;
    return *bindings;
}

// The style or the extended style (index), changed only when the bits differ; nFlags as for ModifyStyle.
BOOL ModifyWindowLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, index));
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrW(hWnd, index, static_cast<LONG_PTR>(newStyle));
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? TheBindings().Find(hWnd) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* bound = FromHandlePermanent(hWnd))
        return bound;
    // Wrappers are kept for the thread's life: callers may keep the pointer while they use the window,
    // and the number of distinct windows a thread looks up is small.
    thread_local std::map<HWND, std::unique_ptr<CWnd>> temporaries;
    std::unique_ptr<CWnd>& wrapper = temporaries[hWnd];
    if (!wrapper) {
        wrapper.reset(new CWnd);
        wrapper->m_hWnd = hWnd;
    }
    return wrapper.get();
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    bool child = (GetStyle() & WS_CHILD) != 0;
    if (!hOwner)
        hOwner = child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    RECT rcArea, rcCenter;
    if (child) {
        // A child is centred in its parent's client area, in the parent's coordinates.
        ::GetClientRect(hOwner, &rcArea);
        rcCenter = rcArea;
    } else {
        bool useOwner = hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        ::GetMonitorInfoW(::MonitorFromWindow(useOwner ? hOwner : m_hWnd, MONITOR_DEFAULTTONEAREST), &info);
        rcArea = info.rcWork;
        if (useOwner)
            ::GetWindowRect(hOwner, &rcCenter);
        else
            rcCenter = rcArea;
    }

    int width = rcWindow.right - rcWindow.left;
    int height = rcWindow.bottom - rcWindow.top;
    int x = (rcCenter.left + rcCenter.right) / 2 - width / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - height / 2;
    if (x + width > rcArea.right)
        x = rcArea.right - width;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + height > rcArea.bottom)
        y = rcArea.bottom - height;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!hWnd || m_hWnd || !TheBindings().Add(hWnd, this))
        return FALSE;
    m_hWnd = hWnd;
    PreSubclassWindow();
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWindowProc)));
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return nullptr;
    if (m_pfnSuper)
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    TheBindings().Remove(hWnd, this);
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::DrawItem(DRAWITEMSTRUCT*)
{}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU) {
            if (CWnd* child = FromHandlePermanent(item->hwndItem)) {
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
        CDC dc(reinterpret_cast<HDC>(wParam));
        return reinterpret_cast<LRESULT>(
            OnCtlColor(&dc, FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX));
    }
    default:
        break;
    }
    return Default();
}

BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    return FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::Default()
{
    if (!m_pfnSuper)
        return ::DefWindowProcW(m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
    return ::CallWindowProcW(m_pfnSuper, m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
}

BOOL CWnd::CreateControl(const wchar_t* className, const wchar_t* text, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, DWORD dwExStyle)
{
    HWND hWnd
        = ::CreateWindowExW(dwExStyle, className, text, dwStyle, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), ::GetModuleHandleW(nullptr), nullptr);
    if (!hWnd)
        return FALSE;
    return SubclassWindow(hWnd);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    Message saved = m_current;
    m_current = Message{message, wParam, lParam};
    LRESULT result = WindowProc(message, wParam, lParam);
    m_current = saved;
    return result;
}

LRESULT CALLBACK CWnd::StandardWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    LRESULT result = pWnd->Dispatch(message, wParam, lParam);
    // The window is gone after this message: give it back its procedure and unbind the object.
    if (message == WM_NCDESTROY)
        pWnd->UnsubclassWindow();
    return result;
}
