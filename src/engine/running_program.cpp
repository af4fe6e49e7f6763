#include "engine/running_program.h"

#include "framework/scoped_handle.h"
#include "engine/portable/path_text.h"

#include <cwchar>
#include <psapi.h>
#include <tlhelp32.h>

namespace derovavuruv {

HANDLE OpenProcessForImagePath(DWORD processId)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    return process;
}

std::wstring GetProcessImagePath(HANDLE process)
{
    wchar_t buffer[MAX_PATH] = {};
    if (::GetModuleFileNameExW(process, nullptr, buffer, MAX_PATH) == 0) {
        wchar_t fallback[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (!::QueryFullProcessImageNameW(process, 0, fallback, &size))
            return std::wstring();
        std::wmemcpy(buffer, fallback, MAX_PATH);
    }
    // A path that filled the buffer may come back without its NUL; the cut path is what is compared.
    return std::wstring(buffer, wcsnlen(buffer, MAX_PATH));
}

bool IsProgramRunning(const std::wstring& programPath)
{
    ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return false;

    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!::Process32FirstW(snapshot.Get(), &entry))
        return false;

    const std::wstring wanted = PathStem(programPath);
    do {
        ScopedHandle process(OpenProcessForImagePath(entry.th32ProcessID));
        if (!process.IsValid())
            continue;
        const std::wstring imagePath = GetProcessImagePath(process.Get());
        if (imagePath.empty())
            continue;
        if (PathStem(imagePath) == wanted)
            return true;
    } while (::Process32NextW(snapshot.Get(), &entry));
    return false;
}

}  // namespace derovavuruv
