// The private folder under %TEMP%: where it is named, where it must really be, and how it is taken over so that
// only Administrators and SYSTEM may change it while the user who started us may still run the copy.
#pragma once

#include "framework/scoped_handle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace derovavuruv {

struct PrivateLocation {
    // The temporary path as GetTempPathW returns it, one more backslash, the key: what the copy is started from.
    std::wstring folder;
    // The real path of the temporary folder (a redirected %TEMP% is legitimate, so links are followed to it),
    // one backslash, the key: the only place the private folder may really be.
    std::wstring realFolder;
};

// Empty when the temporary folder cannot be found or opened, or does not really lie on a local fixed volume
// (a share, a WebDAV folder or a removable disk named by a user's own %TEMP% in a same-user elevation).
std::optional<PrivateLocation> LocatePrivateFolder();

// The private folder, held open (rename and deletion refused) for as long as the handle lives. A real folder at
// location.realFolder is kept; a file or link that is really there is removed through its handle and a folder
// made. Either way the folder is then given the security below through the held handle. Whatever really
// stands elsewhere gives an empty handle with nothing deleted or changed; so, silently like every relocation
// failure, does an owner or access list that cannot be set.
ScopedHandle OpenPrivateFolder(const PrivateLocation& location);

// When the private folder cannot be had (someone holds it, left something there that is not ours to remove,
// or it cannot be secured): a folder of a fresh name beside it ("<key>-<unique>"), newly made with the
// security below and held like the private folder; fresh tells where. Its name keeps anyone from having made
// it first, so nobody can keep the uninstall from relocating by squatting the private folder's name. Empty
// when no such folder could be made.
ScopedHandle OpenFreshPrivateFolder(const PrivateLocation& location, PrivateLocation& fresh);

// Administrators as owner; full control for Administrators and SYSTEM, read and execute for the user who
// started us; no entry inherited from %TEMP%. Non-copyable: the descriptor points into the object.
class PrivateFolderSecurity {
public:
    PrivateFolderSecurity();
    PrivateFolderSecurity(const PrivateFolderSecurity&) = delete;
    PrivateFolderSecurity& operator=(const PrivateFolderSecurity&) = delete;

    bool IsValid() const { return m_valid; }
    PSECURITY_DESCRIPTOR Descriptor() { return m_valid ? &m_descriptor : nullptr; }
    // For creating the folder with this security from its first moment, before anyone else can open it.
    SECURITY_ATTRIBUTES* ForCreation() { return m_valid ? &m_attributes : nullptr; }
    bool ApplyTo(HANDLE folder);

private:
    std::vector<BYTE> m_owner;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_valid = false;
};

}  // namespace derovavuruv
