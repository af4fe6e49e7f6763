// The install folder, held. The uninstall runs elevated while the folder may be writable by the user (an
// install outside Program Files, a launcher that updates itself), so the folder is judged where it really
// is and kept open without delete sharing from that moment on: it cannot be renamed away or replaced by a
// link while the uninstall runs. Everything below it is deleted only through handles that were checked to
// lie inside it (see folder_removal.h).
//
// Ownership: the object owns the folder's handle; movable, not copyable. Used by the thread that runs the removal:
// the worker, or the copy's main thread in a silent run.
#pragma once

#include "engine/portable/install_location_rule.h"
#include "platform/real_path.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <string>
#include <utility>

namespace derovavuruv {

class InstallFolder {
public:
    enum class State {
        // The recorded text names no folder, or the folder (or a link's target) must not be removed whole:
        // the uninstall treats the record as none.
        Refused,
        // Plainly gone: its parent folder is there and holds nothing of that name. An earlier run removed it
        // (or the user did); what is left of the install is the record and perhaps the shortcuts.
        Gone,
        // It cannot be reached, so nobody can tell whether it is still there: the drive or the parent folder
        // is not there (a disk with another letter, a volume offline), a file stands at its place, or it
        // cannot be opened. Error() tells why.
        Unreachable,
        // A link stands at the path (a junction, a folder symlink): the link alone is removed; nothing it
        // points to is touched, so games moved elsewhere, or an attacker's target, stay whole.
        Link,
        // A real folder, held, that may be removed as a whole.
        Folder,
    };

    // Opens what stands at the recorded InstallLocation without following a link there.
    static InstallFolder Open(const std::wstring& recordedLocation, const ProtectedFolders& protectedFolders);

    InstallFolder(InstallFolder&&) = default;
    InstallFolder& operator=(InstallFolder&&) = default;

    State GetState() const { return m_state; }
    // The verbatim path of the entry at the recorded location, its parent resolved ("\\?\C:\Games\Brisklane").
    const std::wstring& EntryPath() const { return m_entryPath; }
    // Folder: the folder's real path in verbatim form, as read from its handle; otherwise empty.
    const std::wstring& RealPath() const { return m_place.realPath; }
    // Where the folder is, for all that is judged against it (the log is never written inside it): the real
    // path of a folder, else the path of what stands at the recorded place; empty when the record names no
    // folder, or nothing stands there.
    const std::wstring& Where() const { return m_place.realPath.empty() ? m_entryPath : m_place.realPath; }
    // Folder: where it is, against which everything removed is checked.
    const HeldPlace& Place() const { return m_place; }
    // Folder: the folder, opened for listing and, unless it was in use, for deletion (no delete sharing).
    HANDLE Handle() const { return m_handle.Get(); }
    // Folder: false when another program holds the folder so that it could be opened for listing only.
    bool CanDeleteNow() const { return m_canDelete; }
    // Hands the folder's handle to the removal, which holds it until the folder is gone.
    ScopedHandle TakeHandle() { return std::move(m_handle); }
    // Why it is Gone or Unreachable (ERROR_FILE_NOT_FOUND for Gone; ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY for
    // a file, the open's error).
    const Status& Error() const { return m_error; }

private:
    InstallFolder() = default;

    State m_state = State::Unreachable;
    std::wstring m_entryPath;
    HeldPlace m_place;
    ScopedHandle m_handle;
    bool m_canDelete = false;
    Status m_error;
};

}  // namespace derovavuruv
