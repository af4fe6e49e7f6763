// Whether the launcher or the game is running, judged by identity: a running process's image is the very file
// (volume and file ID) that the record names, so that any spelling of the record (a trailing backslash, short
// names, a junction or a substituted drive on the way, other case) finds it and no other file is taken for it.
// Used by the thread that runs the removal, before it removes anything.
#pragma once

#include "engine/install_folder.h"
#include "platform/scoped_handle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace derovavuruv {

// The launcher's folder, LauncherPath resolved as the install folder is: its text read as the system reads a
// path (so that a trailing space or dot of its last name is dropped, as the system drops it), then the real
// folder that stands there opened, links followed (the launcher runs from where they lead), and its real path
// read from the handle. Its programs are then found by name inside the held folder, never by joined text.
// Ownership: owns the folder's handle; movable. Used by the thread that runs the removal.
class LauncherFolder {
public:
    enum class State {
        // LauncherPath and LauncherRun are both empty: the record names no launcher.
        NotRecorded,
        // Plainly gone: its parent is there and holds nothing of that name. No launcher can run from it.
        Gone,
        // The text names no folder that can be found and opened (a relative path, a drive that is not there, a
        // file in its place, a folder that cannot be opened): the launcher cannot be told, so it may be running.
        Unresolved,
        // The real folder, held.
        Held,
    };

    static LauncherFolder Open(const std::wstring& launcherPath, const std::wstring& launcherRun);

    LauncherFolder(LauncherFolder&&) = default;
    LauncherFolder& operator=(LauncherFolder&&) = default;

    State GetState() const { return m_state; }
    // Held: the folder (traversal only, all sharing: nothing is removed through it).
    HANDLE Handle() const { return m_handle.Get(); }
    // Held: its real path, verbatim; otherwise empty.
    const std::wstring& RealPath() const { return m_realPath; }

private:
    LauncherFolder() = default;

    State m_state = State::Unresolved;
    ScopedHandle m_handle;
    std::wstring m_realPath;
};

// A recorded program as it was looked for in its real folder.
struct RecordedProgram {
    enum class Found {
        // The record names no such program (its values are empty).
        NotRecorded,
        // Not there: its folder was resolved and holds no file of that name (or its folder is plainly gone).
        Absent,
        // Its folder or its name cannot be resolved to a real place: it may be running, and counts so.
        Unresolved,
        // There: file is open on it for reading its identity.
        There,
    };
    Found found = Found::Unresolved;
    ScopedHandle file;
};

// The launcher: LauncherRun opened by name inside the held launcher's folder.
RecordedProgram OpenRecordedLauncher(const LauncherFolder& folder, const std::wstring& launcherRun);

// The game: GamePath's names and GameRun opened one by one below the held install folder, a link opened as the
// link, so that it is the file that the removal would reach whatever the text or the path leads to. Below an
// install folder that is a link (which alone is removed), the folder it leads to; below one plainly gone,
// nothing.
RecordedProgram OpenRecordedGame(const InstallFolder& folder, const std::wstring& gamePath,
                                 const std::wstring& gameRun);

// names, opened one by one below folder, a link at any of them opened as the link; the last must be a file.
// Absent when a name is not there; Unresolved when an open fails otherwise.
RecordedProgram OpenBelowFolder(HANDLE folder, const std::vector<std::wstring>& names);

// True when some running process was started from the file the handle is open on, judged by identity. A process
// that cannot be judged so counts as running when its executable's file name is the program's: one whose image
// cannot be opened (another user's program, out of an administrator's reach; one that hides its image from us)
// or lies on a network path, which is never opened. Any other process that cannot be judged (the system's own,
// which have no image; one that ended meanwhile) is passed over. False when the process list cannot be taken.
bool IsProgramRunning(HANDLE program);

}  // namespace derovavuruv
