/*
 * Answers from plain data whether someone other than an administrative trustee may change an
 * object. The three rights functions build on one another, from a single entry to an ancestor
 * folder to a folder that holds scheduled items, and the caller passes the set that fits to
 * OnlyAdministratorsMayChange.
 */
#include "engine/portable/change_rights_rule.h"

namespace derovavuruv {
namespace {

// The access bits, spelled out since this file sees no Windows header.
constexpr std::uint32_t kAddFile = 0x0002;              // FILE_ADD_FILE (FILE_WRITE_DATA on a file)
constexpr std::uint32_t kAddSubfolder = 0x0004;         // FILE_ADD_SUBDIRECTORY (FILE_APPEND_DATA on a file)
constexpr std::uint32_t kDeleteChild = 0x0040;          // FILE_DELETE_CHILD
constexpr std::uint32_t kDelete = 0x00010000;           // DELETE
constexpr std::uint32_t kWriteAccessList = 0x00040000;  // WRITE_DAC
constexpr std::uint32_t kWriteOwner = 0x00080000;       // WRITE_OWNER
constexpr std::uint32_t kMaximumAllowed = 0x02000000;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;

bool IsAdministrative(Trustee trustee)
{
    return trustee != Trustee::Other;
}

}  // namespace

std::uint32_t EntryChangeRights()
{
    return kDelete | kWriteAccessList | kWriteOwner | kMaximumAllowed | kGenericAll;
}

std::uint32_t AncestorChangeRights()
{
    return EntryChangeRights() | kDeleteChild;
}

std::uint32_t FolderChangeRights()
{
    // Generic write joins only here: on a folder it maps to the adding rights, not to deleting or
    // to rewriting the access list.
    return AncestorChangeRights() | kAddFile | kAddSubfolder | kGenericWrite;
}

bool OnlyAdministratorsMayChange(const ObjectSecurity& security, std::uint32_t rights)
{
    if (!IsAdministrative(security.owner) || !security.hasAccessList)
        return false;
    // One shared bit is enough: mask 0x0002 held by Other passes with AncestorChangeRights but
    // fails with FolderChangeRights. A list that is present but empty grants nothing and passes.
    for (const AccessEntry& entry : security.entries)
        if (entry.allows && !entry.inheritOnly && !IsAdministrative(entry.trustee) && (entry.mask & rights) != 0)
            return false;
    return true;
}

}  // namespace derovavuruv
