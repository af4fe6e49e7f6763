#include "platform/administrators_only.h"

#include "platform/entry_open.h"

#include <aclapi.h>

namespace derovavuruv {
namespace {

// Full control for Administrators and SYSTEM, inherited by what is made inside, and nothing else: the elevated
// copy runs by its Administrators membership, and no user can read, change or replace anything under it.
std::vector<BYTE> BuildAdministratorsOnlyAcl()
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
    if (!::InitializeAcl(pacl, size, ACL_REVISION)
        || !::AddAccessAllowedAceEx(pacl, ACL_REVISION, inherit, FILE_ALL_ACCESS,
                                    const_cast<BYTE*>(administrators.data()))
        || !::AddAccessAllowedAceEx(pacl, ACL_REVISION, inherit, FILE_ALL_ACCESS, const_cast<BYTE*>(system.data())))
        return {};
    return acl;
}

}  // namespace

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type)
{
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!::CreateWellKnownSid(type, nullptr, sid.data(), &size))
        return {};
    sid.resize(size);
    return sid;
}

AdministratorsOnly::AdministratorsOnly()
    : m_owner(WellKnownSid(WinBuiltinAdministratorsSid)), m_acl(BuildAdministratorsOnlyAcl())
{
    m_valid = !m_owner.empty() && !m_acl.empty()
        && ::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION)
        && ::SetSecurityDescriptorOwner(&m_descriptor, m_owner.data(), FALSE)
        && ::SetSecurityDescriptorDacl(&m_descriptor, TRUE, reinterpret_cast<PACL>(m_acl.data()), FALSE)
        && ::SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

Status MakeAdministratorsOnly(HANDLE entry)
{
    AdministratorsOnly security;
    if (!security.IsValid())
        return Status::Win32(ERROR_INVALID_SECURITY_DESCR);
    // Changing the owner and the list takes no part in sharing, so an entry another program holds can be
    // reached; a link is given it as the link.
    const Opened writable
        = ReopenEntry(entry, WRITE_DAC | WRITE_OWNER | READ_CONTROL | SYNCHRONIZE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, AtLink::OpenIt, EntryKind::Any);
    if (!writable.status.Ok())
        return writable.status;
    const DWORD set = ::SetSecurityInfo(writable.handle.Get(), SE_FILE_OBJECT,
                                        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION
                                            | PROTECTED_DACL_SECURITY_INFORMATION,
                                        security.Owner(), nullptr, security.Acl(), nullptr);
    return set == ERROR_SUCCESS ? Status{} : Status::Win32(set);
}

}  // namespace derovavuruv
