// Whether anyone below the administrators could change an entry or the folders above it: the question to ask
// before the system is asked to delete a path at the next start, where it acts with full rights and follows
// whatever the path leads to by then. Free of Windows: the access lists are read elsewhere and given here as
// plain entries.
#pragma once

#include <cstdint>
#include <vector>

namespace derovavuruv {

// Who an owner or an access entry names, as far as the rule cares.
enum class Trustee {
    Administrators,    // the Administrators group
    System,            // the local system account
    TrustedInstaller,  // the servicing account that owns the system's own files
    Other,             // anyone else: a user, Users, Authenticated Users, Everyone, CREATOR OWNER...
};

struct AccessEntry {
    bool allows = true;        // an access-allowed entry; false for a denying one
    bool inheritOnly = false;  // applies to children only, not to the object that holds it
    Trustee trustee = Trustee::Other;
    std::uint32_t mask = 0;
};

struct ObjectSecurity {
    Trustee owner = Trustee::Other;
    bool hasAccessList = false;  // false: no access list at all, which lets everyone do everything
    std::vector<AccessEntry> entries;
};

// The access rights by which someone could put something else at a path. On any object: to delete or rename
// it, or to change who may (EntryChangeRights). In a folder above everything scheduled: that, and to delete or
// rename what it holds (AncestorChangeRights); adding something new there changes no existing path. In a
// folder that holds something scheduled: also to add to it, since what is scheduled may vanish by itself
// and a link be made in its place (FolderChangeRights).
std::uint32_t EntryChangeRights();
std::uint32_t AncestorChangeRights();
std::uint32_t FolderChangeRights();

// True when only administrators (the three trustees above) may change the object in the given ways: the owner
// is one of them (an owner may always rewrite the access list), there is an access list, and no entry that
// applies to the object grants any of the rights to someone else. Denying entries are not weighed against
// granting ones: an entry that would need one to hold counts against the object.
bool OnlyAdministratorsMayChange(const ObjectSecurity& security, std::uint32_t rights);

}  // namespace derovavuruv
