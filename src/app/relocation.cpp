#include "app/relocation.h"

#include "app/portable/relocation_paths.h"
#include "framework/scoped_handle.h"

#include <shlwapi.h>

#include <string>
#include <vector>

namespace derovavuruv {
namespace {

std::wstring TempPath()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

std::wstring OwnExecutablePath()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::wstring(buffer, length < MAX_PATH ? length : 0);
}

// Runs attempt up to timing.attempts times with the delay between; after the last failure it waits one
// more delay before giving up, which is how long a locked copy keeps a new start waiting.
template <typename Attempt>
bool WithRetries(const RelocationTiming& timing, Attempt attempt)
{
    for (int i = 0; i < timing.attempts; ++i) {
        if (i > 0)
            Sleep(timing.retryDelayMs);
        if (attempt())
            return true;
    }
    Sleep(timing.retryDelayMs);
    return false;
}

bool RemoveOldCopy(const std::wstring& copyPath, const RelocationTiming& timing)
{
    if (!PathFileExistsW(copyPath.c_str()))
        return true;
    return WithRetries(timing, [&] {
        SetFileAttributesW(copyPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        return DeleteFileW(copyPath.c_str()) != FALSE;
    });
}

bool CopySelf(const std::wstring& copyPath, const RelocationTiming& timing)
{
    return WithRetries(timing, [&] {
        const std::wstring self = OwnExecutablePath();
        return !self.empty() && CopyFileW(self.c_str(), copyPath.c_str(), FALSE) != FALSE;
    });
}

bool StartCopy(const std::wstring& copyPath, const std::wstring& folder)
{
    std::wstring commandLine = CopyCommandLine(copyPath);
    std::vector<wchar_t> mutableCommandLine(commandLine.begin(), commandLine.end());
    mutableCommandLine.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_FORCEONFEEDBACK;
    PROCESS_INFORMATION process{};
    // The copy works in its own folder: a copy that inherited the install folder as its working directory
    // would keep that folder from being removed.
    const BOOL started = CreateProcessW(nullptr, mutableCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    ScopedHandle processHandle(process.hProcess);
    ScopedHandle threadHandle(process.hThread);
    return started != FALSE;
}

}  // namespace

bool RelocateAndStartCopy(const wchar_t* productKey, const RelocationTiming& timing)
{
    const std::wstring tempPath = TempPath();
    if (tempPath.empty())
        return false;
    const std::wstring folder = PrivateFolderPath(tempPath, productKey);
    if (!PreparePrivateFolder(folder.c_str()))
        return false;
    const std::wstring copyPath = CopyPath(folder);
    if (!RemoveOldCopy(copyPath, timing) || !CopySelf(copyPath, timing))
        return false;
    return StartCopy(copyPath, folder);
}

}  // namespace derovavuruv
