// The private folder the copy runs from: made fresh for every run under a name nobody can guess, with an access
// list for Administrators and SYSTEM alone from its first moment, in the system's temporary folder where no one
// else can delete or rename what that holds, else in the user's %TEMP%. Only in the first place may anything
// be left to the system to delete at the next restart.
#pragma once

#include "platform/scoped_handle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace derovavuruv {

struct PrivateLocation {
    // As the system names it (no trailing backslash but after a drive): what the copy is started from.
    std::wstring folder;
    // Its real path, verbatim ("\\?\C:\..."), links followed: where it must really be.
    std::wstring realFolder;
};

// Where private folders are made.
struct PrivatePlace {
    PrivateLocation location;
    // Only administrators can delete or rename what it holds, nor change who may, in it or in any folder above
    // it: a folder made there stays there, and what it holds may be left to the system to delete at a restart.
    bool safe = false;
};

// The places to try in turn: the system's temporary folder (%SystemRoot%\Temp) where it is safe, then the
// user's temporary folder, where it really lies on a local fixed volume (a share, a WebDAV folder or a
// removable disk named by a user's own %TEMP% is no place for an elevated copy). Either may be missing.
std::vector<PrivatePlace> PrivatePlaces();

// A new folder in the place under a fresh random name, made and opened in one step with PrivateFolderSecurity,
// and held (rename and deletion refused) for as long as the handle lives; made tells where. What stands at a
// name already is never opened: another name is drawn. Empty when no folder could be made (an owner that cannot
// be set: not run as an administrator).
ScopedHandle MakePrivateFolder(const PrivatePlace& place, PrivateLocation& made);

// The private folder this process runs from, as its own image says: "~un.bin" directly in a "<key>-<random>"
// folder of one of the places. safe: the folder is in the safe place, and only administrators can change it
// and the copy in it, as their access lists say now.
struct OwnPrivateFolder {
    std::wstring realFolder;
    bool safe = false;
};
std::optional<OwnPrivateFolder> FindOwnPrivateFolder();

// Administrators as owner; full control for Administrators and SYSTEM, for the folder and what is made in it;
// nothing else, and nothing inherited from the place. Non-copyable: the descriptor points into the object.
class PrivateFolderSecurity {
public:
    PrivateFolderSecurity();
    PrivateFolderSecurity(const PrivateFolderSecurity&) = delete;
    PrivateFolderSecurity& operator=(const PrivateFolderSecurity&) = delete;

    bool IsValid() const { return m_valid; }
    PSECURITY_DESCRIPTOR Descriptor() { return m_valid ? &m_descriptor : nullptr; }

private:
    std::vector<BYTE> m_owner;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    bool m_valid = false;
};

}  // namespace derovavuruv
