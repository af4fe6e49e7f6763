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

// Empty when the temporary folder cannot be found or opened.
std::optional<PrivateLocation> LocatePrivateFolder(const wchar_t* productKey);

// The private folder, held open (rename and deletion refused) for as long as the handle lives. A real folder at
// location.realFolder is kept; a file or link that is really there is removed through its handle and a folder
// made. Either way the folder is then given the security below through the held handle. Whatever really
// stands elsewhere gives an empty handle with nothing deleted or changed; so, silently like every relocation
// failure, does an owner or access list that cannot be set.
ScopedHandle OpenPrivateFolder(const PrivateLocation& location);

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
