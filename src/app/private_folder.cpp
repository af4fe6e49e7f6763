// The copy runs elevated, often as SYSTEM in a deployment, so its folder must be out of every user's reach from
// the moment it exists: made by one create that fails on any name already taken, with its security set by that
// create, never a folder found standing. Its name is drawn at random, so nobody can make or hold it beforehand.
// A restart deletes by path with full rights, so only where no one else can move the folder (or any folder
// above it) away may anything in it be left to the restart; the access lists of the place say where that is.

#include "app/private_folder.h"

#include "app/portable/relocation_paths.h"
#include "platform/entry_open.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/process_image.h"
#include "engine/portable/product_key.h"
#include "platform/real_path.h"

#include <ntsecapi.h>

namespace derovavuruv {
namespace {

// Some read access, because a handle with none takes no part in sharing; no delete sharing, so that the folder
// can be neither renamed nor removed while we hold it; no DELETE access of our own, because the copy's current
// directory is opened without delete sharing and would be refused.
constexpr DWORD kHeldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Enough to be unguessable and never to meet a name made before.
constexpr size_t kRandomBytes = 16;

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type)
{
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size))
        return {};
    sid.resize(size);
    return sid;
}

// Full control for Administrators and SYSTEM, inherited by what is made inside, and nothing else: the elevated
// copy runs by its Administrators membership, and no user can read, change or replace anything in the folder.
std::vector<BYTE> BuildPrivateFolderAcl()
{
    const std::vector<BYTE> administrators = WellKnownSid(WinBuiltinAdministratorsSid);
    const std::vector<BYTE> system = WellKnownSid(WinLocalSystemSid);
    if (administrators.empty() || system.empty())
        return {};
    const DWORD aceOverhead = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD);
    const DWORD size = sizeof(ACL) + 2 * aceOverhead + static_cast<DWORD>(administrators.size() + system.size());
    std::vector<BYTE> acl(size);
    PACL pacl = reinterpret_cast<PACL>(acl.data());
    const DWORD inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    if (!InitializeAcl(pacl, size, ACL_REVISION)
        || !AddAccessAllowedAceEx(pacl, ACL_REVISION, inherit, FILE_ALL_ACCESS,
                                  const_cast<BYTE*>(administrators.data()))
        || !AddAccessAllowedAceEx(pacl, ACL_REVISION, inherit, FILE_ALL_ACCESS, const_cast<BYTE*>(system.data())))
        return {};
    return acl;
}

}  // namespace

ScopedHandle MakePrivateFolder(const PrivatePlace& place, PrivateLocation& made)
{
    PrivateFolderSecurity security;
    if (!security.IsValid())
        return ScopedHandle();
    // The folder is made relative to the place as opened here: what its path leads to later does not matter.
    const ScopedHandle parent
        = OpenEntry({nullptr, place.location.realFolder,
                     FILE_TRAVERSE | FILE_ADD_SUBDIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll})
              .handle;
    if (!parent.IsValid() || !IsRealFolder(parent.Get()) || !IsAt(parent.Get(), place.location.realFolder))
        return ScopedHandle();
    for (int attempt = 0; attempt < 4; ++attempt) {
        unsigned char random[kRandomBytes];
        if (!RtlGenRandom(random, sizeof(random)))
            return ScopedHandle();
        const std::wstring name = PrivateFolderName(kProductKey, random, sizeof(random));
        EntryOpen how{parent.Get(), name, kHeldAccess, kHeldSharing, AtLink::OpenIt, EntryKind::Folder};
        how.disposition = Disposition::CreateNew;
        how.security = security.Descriptor();
        Opened created = OpenEntry(how);
        ScopedHandle folder = std::move(created.handle);
        if (!folder.IsValid()) {
            if (created.status.error == ERROR_ALREADY_EXISTS || created.status.error == ERROR_FILE_EXISTS)
                continue;
            return ScopedHandle();
        }
        made = PrivateLocation{JoinName(place.location.folder, name), JoinName(place.location.realFolder, name)};
        // The place itself renamed meanwhile: the folder is ours, but its path would name something else.
        return IsAt(folder.Get(), made.realFolder) ? std::move(folder) : ScopedHandle();
    }
    return ScopedHandle();
}

// The owner matters as much as the list: an owner may always rewrite the list.
PrivateFolderSecurity::PrivateFolderSecurity()
    : m_owner(WellKnownSid(WinBuiltinAdministratorsSid)), m_acl(BuildPrivateFolderAcl())
{
    m_valid = !m_owner.empty() && !m_acl.empty()
        && InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION)
        && SetSecurityDescriptorOwner(&m_descriptor, m_owner.data(), FALSE)
        && SetSecurityDescriptorDacl(&m_descriptor, TRUE, reinterpret_cast<PACL>(m_acl.data()), FALSE)
        && SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

}  // namespace derovavuruv
