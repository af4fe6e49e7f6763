/*
 * Checks which owners and access lists leave an object changeable by administrators alone, judged
 * against three sets of rights: for the folder itself, for an ancestor and for an entry. The cases
 * start from a baseline that passes all three and change its owner or its list, so a wrong verdict
 * points at that change. Everything is built in memory, so no real folder or account is involved.
 */
#include "engine/portable/change_rights_rule.h"

#include <gtest/gtest.h>

namespace {

using derovavuruv::AccessEntry;
using derovavuruv::ObjectSecurity;
using derovavuruv::Trustee;

constexpr std::uint32_t kFullControl = 0x001F01FF;
constexpr std::uint32_t kReadAndExecute = 0x001200A9;
constexpr std::uint32_t kAddFile = 0x0002;
constexpr std::uint32_t kDelete = 0x00010000;
constexpr std::uint32_t kWriteDac = 0x00040000;
// Shares no bit with kAddFile, so a rule that looked only for the specific write bits would miss
// this grant.
constexpr std::uint32_t kGenericWrite = 0x40000000;

// A folder as Windows sets up Program Files: administrators, SYSTEM and TrustedInstaller change it, users read.
ObjectSecurity ProgramFilesLike()
{
    ObjectSecurity security;
    security.owner = Trustee::TrustedInstaller;
    security.hasAccessList = true;
    // The first flag tells allow from deny, the second marks an entry that applies only to what is
    // made inside. The last entry gives Other full control, so the baseline passes only if such
    // entries are skipped.
    security.entries = {{true, false, Trustee::TrustedInstaller, kFullControl},
                        {true, false, Trustee::System, kFullControl},
                        {true, false, Trustee::Administrators, kFullControl},
                        {true, false, Trustee::Other, kReadAndExecute},
                        // CREATOR OWNER: for what is made inside, not for the folder
                        {true, true, Trustee::Other, kFullControl}};
    return security;
}

TEST(ChangeRightsRule, OnlyAnObjectNoOneButAdministratorsCanChangeIsSafe)
{
    struct Case {
        const char* what;
        ObjectSecurity security;
        bool safeAsFolder;
        bool safeAsAncestor;
        bool safeAsEntry;
    };
    ObjectSecurity userOwned = ProgramFilesLike();
    // The list stays as it was, so the owner alone must turn the verdict.
    userOwned.owner = Trustee::Other;
    ObjectSecurity noList = ProgramFilesLike();
    noList.hasAccessList = false;
    noList.entries.clear();
    ObjectSecurity usersAdd = ProgramFilesLike();
    usersAdd.entries.push_back({true, false, Trustee::Other, kAddFile});
    ObjectSecurity usersDelete = ProgramFilesLike();
    usersDelete.entries.push_back({true, false, Trustee::Other, kDelete});
    ObjectSecurity usersRewriteList = ProgramFilesLike();
    usersRewriteList.entries.push_back({true, false, Trustee::Other, kWriteDac});
    ObjectSecurity usersGenericWrite = ProgramFilesLike();
    usersGenericWrite.entries.push_back({true, false, Trustee::Other, kGenericWrite});
    ObjectSecurity deniedAfterAllowed = usersDelete;
    // Inserted at the front, so the deny comes before the grant. Windows would refuse the delete
    // here, but the rule is expected to judge by the grant alone.
    deniedAfterAllowed.entries.insert(deniedAfterAllowed.entries.begin(), {false, false, Trustee::Other, kDelete});
    ObjectSecurity emptyList = ProgramFilesLike();
    // hasAccessList stays true: a list without entries grants nothing, the opposite of noList,
    // whose entries are just as empty.
    emptyList.entries.clear();
    ObjectSecurity usersDeleteChildren = ProgramFilesLike();
    usersDeleteChildren.entries.push_back({true, false, Trustee::Other, 0x0040});
    const Case cases[] = {
        {"like Program Files", ProgramFilesLike(), true, true, true},
        {"owned by a user, who may rewrite the list", userOwned, false, false, false},
        {"no access list: everyone may do anything", noList, false, false, false},
        {"users may add files (a drive's root lets them add folders)", usersAdd, false, true, true},
        {"users may delete or rename what it holds", usersDeleteChildren, false, false, true},
        {"users may delete it", usersDelete, false, false, false},
        {"users may rewrite the access list", usersRewriteList, false, false, false},
        {"users have generic write", usersGenericWrite, false, true, true},
        {"a deny before the grant is not relied on", deniedAfterAllowed, false, false, false},
        {"an empty list: nobody at all may change it", emptyList, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OnlyAdministratorsMayChange(c.security, derovavuruv::FolderChangeRights()), c.safeAsFolder);
        EXPECT_EQ(OnlyAdministratorsMayChange(c.security, derovavuruv::AncestorChangeRights()), c.safeAsAncestor);
        EXPECT_EQ(OnlyAdministratorsMayChange(c.security, derovavuruv::EntryChangeRights()), c.safeAsEntry);
    }
}

}  // namespace
