// Where entries in use wait for the restart: a folder that only administrators may change (the uninstaller's
// private folder), held open so that it cannot be renamed or replaced while the uninstall runs. An entry in use
// is moved in through a handle on it (a running program's file can be renamed on its volume, though not
// deleted), under a fresh name of ours, and only then handed to the system for deletion at the next start: so
// no path that a user could change is ever deleted with the system's rights.
//
// Ownership: the object owns the folder's handle. Used by the thread that runs the removal:
// the worker, or the copy's main thread in a silent run.
#pragma once

#include "platform/real_path.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <memory>
#include <string>
#include <utility>

namespace derovavuruv {

class ParkingFolder {
public:
    // Whether the system may be asked to delete what is moved in at the next start: only where nobody below the
    // administrators can change the folder or any folder above it (safe_place.h). Elsewhere the folder only
    // takes what is deleted through its handle while we run (the waiting caller's executable), and what cannot
    // be deleted so stays there.
    enum class AtRestart { Deletes, DeletesNothing };

    // The folder whose real path is realPath (verbatim), held; null when nothing but a real folder stands there.
    static std::unique_ptr<ParkingFolder> Open(const std::wstring& realPath, AtRestart atRestart);

    const std::wstring& RealPath() const { return m_place.realPath; }
    bool DeletesAtRestart() const { return m_atRestart == AtRestart::Deletes; }

    // Moves the file or folder the handle is open on (with DELETE access) into this folder under a fresh name,
    // having first given it this folder's security (administrators_only.h), and checks from the handle that it
    // arrived. Success and its new verbatim path, or the status (ERROR_NOT_SAME_DEVICE for an entry on another
    // volume, which is left untouched; the system's status where the entry cannot be made ours).
    Status MoveIn(HANDLE entry, std::wstring& movedTo);

    // Has a moved entry deleted at the next start, and this folder after it. Refused when that cannot be set up,
    // and always (ERROR_ACCESS_DENIED) where the folder deletes nothing at the restart.
    Status DeleteAtRestart(const std::wstring& movedTo) const;

private:
    ParkingFolder() = default;

    ScopedHandle m_folder;
    HeldPlace m_place;
    unsigned m_next = 0;
    AtRestart m_atRestart = AtRestart::DeletesNothing;
};

// The parking folder, opened when the first entry in use needs it and not before: most removals meet none,
// and opening it means finding and judging the folder this copy runs from, work such a removal should not pay.
// Opened once; a failed open is not tried again. Same thread as the ParkingFolder it holds.
class LazyParkingFolder {
public:
    using Opener = std::unique_ptr<ParkingFolder> (*)();
    explicit LazyParkingFolder(Opener open) : m_open(open) {}
    // One opened already (or null, for none).
    explicit LazyParkingFolder(std::unique_ptr<ParkingFolder> opened) : m_folder(std::move(opened)), m_tried(true) {}

    // The folder, opened at the first call (later calls return what it gave); null when there is none or it
    // could not be held.
    ParkingFolder* Get();

private:
    Opener m_open = nullptr;
    std::unique_ptr<ParkingFolder> m_folder;
    bool m_tried = false;
};

}  // namespace derovavuruv
