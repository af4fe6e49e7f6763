#include "platform/status.h"

namespace derovavuruv {

Status Status::LastError()
{
    const DWORD error = ::GetLastError();
    return Status{error == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_GEN_FAILURE) : error, 0};
}

Status Status::Native(LONG ntStatus)
{
    using ToWin32Function = ULONG(WINAPI*)(LONG status);
    // Looked up rather than imported: the product links no native-API import library.
    static const auto toWin32 = reinterpret_cast<ToWin32Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError")));
    if (ntStatus >= 0)
        return Status{};
    return Status{toWin32 ? static_cast<DWORD>(toWin32(ntStatus)) : ERROR_GEN_FAILURE, ntStatus};
}

}  // namespace derovavuruv
