// The private folder is under the user's %TEMP%, which the unelevated user controls while this program runs
// elevated. Whatever they left at its path is judged through a handle opened on it, never by a second look-up:
// a link planted there would otherwise make us copy into, re-permit or delete something of their choosing.

#include "app/private_folder.h"

#include "app/portable/relocation_paths.h"
#include "engine/handle_delete.h"
#include "engine/held_folder.h"
#include "engine/portable/product_key.h"
#include "engine/real_path.h"

#include <cwchar>

namespace derovavuruv {
namespace {

// Some read access, because a handle with none takes no part in sharing; no delete sharing, so that the folder
// can be neither renamed nor removed while we hold it; no DELETE access of our own, because the copy's current
// directory is opened without delete sharing and would be refused.
constexpr DWORD kHeldAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | WRITE_DAC | WRITE_OWNER | SYNCHRONIZE;
constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::wstring TempPath()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// A file or link that really stands at the private folder's place, removed through a handle of its own; a
// real folder, or anything whose real path is elsewhere, is left alone.
bool RemoveNonFolder(const PrivateLocation& location)
{
    ScopedHandle entry = OpenEntryForRemoval(location.folder);
    return entry.IsValid() && IsAt(entry.Get(), location.realFolder) && !IsRealFolder(entry.Get())
        && RemoveThroughHandle(entry.Get());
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

// A share, a WebDAV folder or a removable disk is no place for the elevated copy: what lies there can be
// changed by others than this computer's Administrators, or vanish while the copy runs from it.
bool IsOnLocalFixedVolume(const std::wstring& realPath)
{
    const bool driveForm = realPath.size() >= 7 && realPath.compare(0, 4, L"\\\\?\\") == 0 && realPath[5] == L':'
        && realPath[6] == L'\\';
    if (!driveForm)
        return false;
    const std::wstring root = realPath.substr(4, 3);
    return GetDriveTypeW(root.c_str()) == DRIVE_FIXED;
}

// A name for a folder beside the private folder that nobody can have guessed and made beforehand.
std::wstring FreshSuffix(int attempt)
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    wchar_t text[40];
    swprintf(text, 40, L"%lx-%llx-%x", GetCurrentProcessId(), static_cast<unsigned long long>(counter.QuadPart),
             static_cast<unsigned>(attempt));
    return text;
}

}  // namespace

std::optional<PrivateLocation> LocatePrivateFolder()
{
    const std::wstring tempPath = TempPath();
    if (tempPath.empty())
        return std::nullopt;
    // Links followed: the real temporary folder is wherever the user's %TEMP% leads.
    const std::wstring realTemp = RealPathFollowing(tempPath);
    if (realTemp.empty() || !IsOnLocalFixedVolume(realTemp))
        return std::nullopt;
    return PrivateLocation{PrivateFolderPath(tempPath, kProductKey), JoinRealPath(realTemp, kProductKey)};
}

ScopedHandle OpenPrivateFolder(const PrivateLocation& location)
{
    PrivateFolderSecurity security;
    if (!security.IsValid())
        return ScopedHandle();

    ScopedHandle folder = OpenEntry(location.folder, kHeldAccess, kHeldSharing, true);
    if (!folder.IsValid() && GetLastError() != ERROR_FILE_NOT_FOUND)
        return ScopedHandle();
    if (folder.IsValid()) {
        if (!IsAt(folder.Get(), location.realFolder))
            return ScopedHandle();
        if (!IsRealFolder(folder.Get())) {
            folder.Close();
            if (!RemoveNonFolder(location))
                return ScopedHandle();
        }
    }
    if (!folder.IsValid()) {
        // A failure shows in the open that follows: whatever then stands there is judged like before.
        CreateDirectoryW(location.folder.c_str(), security.ForCreation());
        folder = OpenEntry(location.folder, kHeldAccess, kHeldSharing, true);
        if (!folder.IsValid() || !IsAt(folder.Get(), location.realFolder) || !IsRealFolder(folder.Get()))
            return ScopedHandle();
    }
    // Also on a folder the user made first: as long as they own it they could rewrite its access list.
    if (!security.ApplyTo(folder.Get()))
        return ScopedHandle();
    return folder;
}

ScopedHandle OpenFreshPrivateFolder(const PrivateLocation& location, PrivateLocation& fresh)
{
    PrivateFolderSecurity security;
    if (!security.IsValid())
        return ScopedHandle();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::wstring suffix = FreshSuffix(attempt);
        fresh = PrivateLocation{SiblingFolder(location.folder, suffix), SiblingFolder(location.realFolder, suffix)};
        // Made here and now with its security, or not at all: whatever already stands at the name is someone
        // else's, and another name is tried.
        if (!CreateDirectoryW(fresh.folder.c_str(), security.ForCreation()))
            continue;
        ScopedHandle folder = OpenEntry(fresh.folder, kHeldAccess, kHeldSharing, true);
        if (folder.IsValid() && IsAt(folder.Get(), fresh.realFolder) && IsRealFolder(folder.Get())
            && security.ApplyTo(folder.Get()))
            return folder;
    }
    return ScopedHandle();
}

// The owner matters as much as the list: an owner may always rewrite the list, so a folder the user made
// first would stay theirs.
PrivateFolderSecurity::PrivateFolderSecurity()
    : m_owner(WellKnownSid(WinBuiltinAdministratorsSid)), m_acl(BuildPrivateFolderAcl())
{
    m_valid = !m_owner.empty() && !m_acl.empty()
        && InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION)
        && SetSecurityDescriptorOwner(&m_descriptor, m_owner.data(), FALSE)
        && SetSecurityDescriptorDacl(&m_descriptor, TRUE, reinterpret_cast<PACL>(m_acl.data()), FALSE)
        && SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    m_attributes.nLength = sizeof(m_attributes);
    m_attributes.lpSecurityDescriptor = &m_descriptor;
    m_attributes.bInheritHandle = FALSE;
}

// On this one object only: SetSecurityInfo would also rewrite the inherited entries of everything that a user
// who made the folder first left inside it. What is created in it from now on inherits from the folder.
bool PrivateFolderSecurity::ApplyTo(HANDLE folder)
{
    return m_valid
        && SetKernelObjectSecurity(folder,
                                   OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                   &m_descriptor);
}

}  // namespace derovavuruv
