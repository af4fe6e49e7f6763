#include "ui/window_failure.h"

#include "worker/uninstall_log.h"
#include "worker/uninstall_session.h"

#include <string>

namespace derovavuruv {
namespace {

std::wstring ErrorText(DWORD error)
{
    return error ? L"error " + std::to_wstring(error) + L" (" + SystemErrorText(error) + L")"
                 : std::wstring(L"the system gave no error");
}

// Whether the failure is this window's or the desktop's: a plain hidden top-level window of a system class is
// made and destroyed at once. Where that fails too (no display reached, a desktop that refuses windows), no
// window can be shown here at all.
std::wstring WhetherAnyWindowCanBeShown()
{
    const HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
    const DWORD error = ::GetLastError();
    if (probe) {
        ::DestroyWindow(probe);
        return L"other windows can be created on this desktop";
    }
    return L"no window can be shown on this desktop at all (no display or desktop reached: " + ErrorText(error) + L")";
}

}  // namespace

void NoteWindowFailure(UninstallSession* session, const wchar_t* which, DWORD error)
{
    if (!session)
        return;
    session->log.Line(L"window: " + std::wstring(which) + L" could not be created: " + ErrorText(error) + L"; "
                      + WhetherAnyWindowCanBeShown() + L"; the run ends as a failure, nothing removed by it");
    session->NoteWindowFailed();
}

}  // namespace derovavuruv
