// The security of what only administrators may change: Administrators as owner (an owner may always rewrite the
// list), full control for Administrators and SYSTEM, inherited by what is made inside, nothing else and nothing
// inherited from above. The copy's private folder is made with it, and an entry moved into that folder to wait
// for the restart is given it before it goes there.
//
// Ownership: the object owns the descriptor's parts; not copyable, since the descriptor points into it. Any
// thread.
#pragma once

#include "platform/status.h"

#include <windows.h>

#include <vector>

namespace derovavuruv {

class AdministratorsOnly {
public:
    AdministratorsOnly();
    AdministratorsOnly(const AdministratorsOnly&) = delete;
    AdministratorsOnly& operator=(const AdministratorsOnly&) = delete;

    bool IsValid() const { return m_valid; }
    PSECURITY_DESCRIPTOR Descriptor() { return m_valid ? &m_descriptor : nullptr; }
    PSID Owner() { return m_valid ? m_owner.data() : nullptr; }
    PACL Acl() { return m_valid ? reinterpret_cast<PACL>(m_acl.data()) : nullptr; }

private:
    std::vector<BYTE> m_owner;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    bool m_valid = false;
};

// A well-known SID of this computer (Administrators, SYSTEM...); empty when it cannot be made.
std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type);

// Gives the entry the handle is open on (any access) that security, through a second handle on the same entry:
// whatever its path leads to by now. The system's status when the owner or the list cannot be set.
Status MakeAdministratorsOnly(HANDLE entry);

}  // namespace derovavuruv
