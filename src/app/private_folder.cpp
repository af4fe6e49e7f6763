// The private folder is under the user's %TEMP%, which the non-elevated user controls, while this program
// runs elevated. A folder link planted there would make us copy into, or re-permit, a folder of the
// attacker's choosing; a writable folder would let them swap the copy before it starts.

#include "app/relocation.h"

#include "framework/scoped_handle.h"

#include <aclapi.h>
#include <shlwapi.h>

#include <memory>
#include <vector>

namespace derovavuruv {
namespace {

bool IsRealFolder(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Removes whatever stands at the folder's path without following it: RemoveDirectoryW on a folder link
// removes the link, DeleteFileW on a file or file link removes that entry.
void RemoveNonFolder(const wchar_t* folder, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(folder);
    } else {
        SetFileAttributesW(folder, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(folder);
    }
}

std::vector<BYTE> CurrentUserSid()
{
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken))
        return {};
    ScopedHandle token(rawToken);
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
        return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const DWORD sidLength = GetLengthSid(sid);
    const BYTE* sidBytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(sidBytes, sidBytes + sidLength);
}

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type)
{
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size))
        return {};
    sid.resize(size);
    return sid;
}

}  // namespace

// Full control for Administrators and SYSTEM, read and execute for the user who started us, nothing else,
// and no inherited entries: the user can still run the copy but can no longer change or replace it.
std::vector<BYTE> BuildPrivateFolderAcl()
{
    const std::vector<BYTE> administrators = WellKnownSid(WinBuiltinAdministratorsSid);
    const std::vector<BYTE> system = WellKnownSid(WinLocalSystemSid);
    const std::vector<BYTE> user = CurrentUserSid();
    if (administrators.empty() || system.empty() || user.empty())
        return {};
    const DWORD aceOverhead = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD);
    const DWORD size = sizeof(ACL) + 3 * aceOverhead + static_cast<DWORD>(administrators.size() + system.size() + user.size());
    std::vector<BYTE> acl(size);
    PACL pacl = reinterpret_cast<PACL>(acl.data());
    const DWORD inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    if (!InitializeAcl(pacl, size, ACL_REVISION)
        || !AddAccessAllowedAceEx(pacl, ACL_REVISION, inherit, FILE_ALL_ACCESS, const_cast<BYTE*>(administrators.data()))
        || !AddAccessAllowedAceEx(pacl, ACL_REVISION, inherit, FILE_ALL_ACCESS, const_cast<BYTE*>(system.data()))
        || !AddAccessAllowedAceEx(pacl, ACL_REVISION, inherit, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE,
                                  const_cast<BYTE*>(user.data())))
        return {};
    return acl;
}

bool PreparePrivateFolder(const wchar_t* folder)
{
    const DWORD attributes = GetFileAttributesW(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && !IsRealFolder(attributes))
        RemoveNonFolder(folder, attributes);
    if (!PathFileExistsW(folder))
        CreateDirectoryW(folder, nullptr);

    // The DACL goes on through a handle opened on the folder itself, never through a link, so that a link
    // made after the check above cannot redirect it.
    ScopedHandle handle(CreateFileW(folder, READ_CONTROL | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.IsValid())
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle.Get(), &info) || !IsRealFolder(info.dwFileAttributes))
        return false;
    std::vector<BYTE> acl = BuildPrivateFolderAcl();
    if (acl.empty())
        return false;
    return SetSecurityInfo(handle.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                           nullptr, nullptr, reinterpret_cast<PACL>(acl.data()), nullptr) == ERROR_SUCCESS;
}

}  // namespace derovavuruv
