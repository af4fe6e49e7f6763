// Stands in for the product in the relocation tests: relocates with the product's own code and, once
// started as the copy, schedules its removal at restart as the product does and reports how it was started
// (its command line, its working folder and the folder of the uninstaller that started it, as the copy judges
// the file it was handed at its start and then at the removal's check; empty when none is known) instead of
// showing a window.
#include "app/portable/command_line.h"
#include "app/relocation.h"
#include "app/restart_cleanup.h"
#include "engine/portable/product_key.h"
#include "platform/process_image.h"
#include "worker/started_uninstaller.h"

#include <windows.h>

#include <string>

int wmain()
{
    const wchar_t* commandLine = GetCommandLineW();
    if (!derovavuruv::CommandLineHasRunBin(commandLine)) {
        const derovavuruv::Opened ownImage = derovavuruv::OpenOwnRunningImage();
        return ownImage.status.Ok() && derovavuruv::RelocateAndStartCopy({ownImage.handle.Get(), {}, {}}).IsValid() ? 0
                                                                                                                    : 1;
    }

    derovavuruv::StartedUninstaller started = derovavuruv::IdentifyStartedUninstaller(
        reinterpret_cast<HANDLE>(derovavuruv::StarterHandleValue(commandLine)));
    derovavuruv::ScheduleCopyRemovalAtRestart();
    // Where the start placed it, and then what the removal's check finds once it has compared the bytes.
    const std::wstring judgedAtStart = started.Folder();
    started.Confirm();

    wchar_t reportPath[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"PROBE_REPORT", reportPath, MAX_PATH))
        return 2;
    wchar_t directory[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, directory);
    const std::wstring report
        = std::wstring(commandLine) + L"\n" + directory + L"\n" + judgedAtStart + L"\n" + started.Folder();
    // Written under another name and renamed, so that the test never reads half a report.
    const std::wstring partial = std::wstring(reportPath) + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return MoveFileW(partial.c_str(), reportPath) ? 0 : 4;
}
