// The running processes and the files each one runs: the system's process list, and per process the loader's
// list of its modules (its image and every DLL it has loaded). What this answers are names as the processes'
// loaders recorded them, only candidates: whoever needs to know where such a file really is opens it
// (OpenModuleFile) and asks its handle. No state is shared: any thread may call it.
#pragma once

#include "platform/entry_open.h"
#include "platform/status.h"

#include <windows.h>

#include <string>
#include <vector>

namespace derovavuruv {

struct ListedProcess {
    DWORD id = 0;
    // Its executable's file name as the list gives it, for telling the process by; never a path to open.
    std::wstring exeName;
};

// Every running process, as one snapshot lists them.
Status ListProcesses(std::vector<ListedProcess>& processes);

// The process opened for asking its image's name (process_image.h); the system's reason where it cannot be.
Opened OpenProcessForQuery(DWORD processId);

// The paths of the modules loaded in the process, its image among them. A 32-bit process cannot read a 64-bit
// one's list (ERROR_PARTIAL_COPY); nor can anyone the system's protected processes'.
Status ListModulePaths(DWORD processId, std::vector<std::wstring>& paths);

// Whether a path names a file on a local drive: it starts at a drive letter's root ("C:\" or "\\?\C:\") and the
// drive is not a network one. A share, a mapped network drive or a device path is not: opening a file there
// would reach out to another computer, which a check of this computer's programs must never do.
bool IsOnLocalDrive(const std::wstring& path);

// The file at a path opened for its identity and place only (attributes, no sharing refused, links followed), as a
// running program's image or a loaded DLL is: whatever holds it, the open takes no part in sharing.
Opened OpenModuleFile(const std::wstring& path);

}  // namespace derovavuruv
