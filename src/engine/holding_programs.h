// Which running programs hold the install folder: a process whose image, or any module (DLL) it has loaded, is a
// file below the held install folder. Judged where each file really is, read from a handle on it (never by the
// text of its name), so that a short name, a link or a substituted drive on the way hides nothing and no file
// elsewhere is taken for one of the install. Asked before anything is removed, so that the person can be told
// which programs to close while the install is still whole. Used by the thread that runs the removal.
#pragma once

#include "platform/real_path.h"

#include <windows.h>

#include <string>
#include <vector>

namespace derovavuruv {

struct HoldingProgram {
    DWORD processId = 0;
    // Its executable's file name, as the person knows the program ("helper.exe").
    std::wstring name;
    // The real path (verbatim) of the file below the install folder that ties it to the install: its image, else
    // the first of its modules found there.
    std::wstring heldFile;
};

// What belongs to this uninstall and so never counts as holding the install.
struct OwnRun {
    // This process, and the first process that waits for it.
    std::vector<DWORD> processes;
    // Real paths (verbatim): the copy's private folder, whatever lies in it.
    std::vector<std::wstring> folders;
    // Real paths (verbatim): the started uninstaller, which a first process still ending runs from, and which the
    // removal leaves for last.
    std::vector<std::wstring> files;
};

// The programs holding files below the folder at install (held, its real path read from its handle), each
// process once. A process that cannot be opened (the system's own) is passed over; one whose modules cannot be
// read (a 64-bit process, seen from this 32-bit program) is still judged by its image. A file on another
// computer's share is never opened: no program of the install runs from there.
std::vector<HoldingProgram> FindHoldingPrograms(const HeldPlace& install, const OwnRun& own);

}  // namespace derovavuruv
