/*
 * Exercises the registry tree deletion against real keys under HKEY_LOCAL_MACHINE, in both WOW64
 * views. The fixture empties the product key and a scratch key before and after a test, so each
 * test builds its own tree, deletes it and then looks at what is left. The cases cover view
 * selection, siblings with similar names, missing and empty paths, a child that denies access, and
 * registry links. The link cases run the deletion on a second thread with a time limit, and pass
 * its arguments and result through a heap object shared with that thread.
 */
#include "engine/install_record.h"
#include "engine/portable/product_key.h"
#include "engine/reg_tree.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <sddl.h>

namespace {

using namespace engine_test;
using derovavuruv::DeleteRegKeyTree;
using derovavuruv::LoadInstallRecord;

// The path the worker passes.
const std::wstring kProductKey = derovavuruv::UninstallKeyPath(derovavuruv::kProductKey);
const std::wstring kScratchKey = L"Software\\DeRovavuruvEngineTests";

class RegKeyTreeTest : public testing::Test {
protected:
    // Clearing first as well as last means keys left by an aborted run cannot be mistaken for this
    // test's own.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        // The tests write to both views, and below Software the two are separate trees, so each
        // key has to be cleared twice.
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            DeleteKeyTree(HKEY_LOCAL_MACHINE, kProductKey, view);
            DeleteKeyTree(HKEY_LOCAL_MACHINE, kScratchKey, view);
        }
    }
    // key (with values), key\A, key\A\A1 (with a value), key\B.
    static void MakeTree(const std::wstring& key, REGSAM view)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so a caller that depends
        // on the tree checks it again itself.
        ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, key, view, L"InstallLocation", L"C:\\Games\\Brisklane"));
        ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, key, view, L"LinkName", L"Brisklane"));
        // A gets no value of its own; it comes into being as the parent of A1.
        ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, key + L"\\A\\A1", view, L"Value", L"deep"));
        HKEY b = CreateKey(HKEY_LOCAL_MACHINE, key + L"\\B", view);
        ASSERT_TRUE(b);
        RegCloseKey(b);
    }
};

TEST_F(RegKeyTreeTest, RemovesTheProductKeyTreeInThe32BitViewOnly)
{
    MakeTree(kProductKey, KEY_WOW64_32KEY);
    MakeTree(kProductKey, KEY_WOW64_64KEY);
    // Without this check the later EXPECT_FALSE would also pass if the tree had never been made.
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kProductKey + L"\\A\\A1", KEY_WOW64_32KEY));

    // No view is passed: the function itself has to choose the 32-bit one. The identical tree in
    // the 64-bit view shows whether it reached too far.
    EXPECT_TRUE(DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kProductKey.c_str()).Ok());

    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProductKey, KEY_WOW64_32KEY));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kProductKey + L"\\A\\A1", KEY_WOW64_64KEY));
    // The parent Uninstall key must outlive the deletion of its child.
    EXPECT_TRUE(
        KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", KEY_WOW64_32KEY));
    // What the loader sees afterwards: nothing.
    EXPECT_TRUE(LoadInstallRecord()->InstallLocation.empty());
}

TEST_F(RegKeyTreeTest, ThreeLevelsBelowAnotherRootAndNoSiblingTouched)
{
    MakeTree(kScratchKey + L"\\Target", KEY_WOW64_32KEY);
    // The neighbours differ from Target by one character at the end, one longer and one shorter,
    // so a comparison by prefix in either direction would take one of them along.
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, kScratchKey + L"\\Target2", KEY_WOW64_32KEY, L"Keep", L"me"));
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, kScratchKey + L"\\Targe", KEY_WOW64_32KEY, L"Keep", L"me"));

    HKEY scratch = nullptr;
    // The root is an opened key here instead of a predefined one, and the path given to the
    // deletion is relative to it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScratchKey.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &scratch),
              ERROR_SUCCESS);
    EXPECT_TRUE(DeleteRegKeyTree(scratch, L"Target").Ok());
    RegCloseKey(scratch);

    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kScratchKey + L"\\Target", KEY_WOW64_32KEY));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kScratchKey + L"\\Target2", KEY_WOW64_32KEY));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kScratchKey + L"\\Targe", KEY_WOW64_32KEY));
}

TEST_F(RegKeyTreeTest, MissingKeyCountsAsRemovedAndEmptyPathIsRefused)
{
    // SetUp has just cleared the product key, so this deletes a key that is not there. The next
    // call goes further: even the parents of its last key are missing.
    EXPECT_TRUE(DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kProductKey.c_str()).Ok());
    EXPECT_TRUE(DeleteRegKeyTree(HKEY_LOCAL_MACHINE, (kScratchKey + L"\\No\\Such\\Key").c_str()).Ok());

    MakeTree(kScratchKey, KEY_WOW64_32KEY);
    HKEY scratch = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScratchKey.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &scratch),
              ERROR_SUCCESS);
    // An empty path would name the opened key itself, so it has to fail and leave the children
    // standing.
    EXPECT_FALSE(DeleteRegKeyTree(scratch, L"").Ok());
    RegCloseKey(scratch);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kScratchKey + L"\\A\\A1", KEY_WOW64_32KEY));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kScratchKey + L"\\B", KEY_WOW64_32KEY));
}

// Sets a key's access list from SDDL text; true when that worked.
TEST_F(RegKeyTreeTest, AChildRefusingDeletionLeavesTheWholeTreeAsItWas)
{
    const std::wstring key = kScratchKey + L"\\Guarded";
    for (const wchar_t* child : {L"\\A", L"\\B", L"\\C"}) {
        HKEY made = CreateKey(HKEY_LOCAL_MACHINE, key + child, KEY_WOW64_32KEY);
        ASSERT_TRUE(made);
        RegCloseKey(made);
    }
    // The deny entry stands before the allow entry, so Everyone loses KEY_READ on B although the
    // second entry grants full access. The P keeps inherited entries out of the list.
    ASSERT_TRUE(SetKeyAccess(key + L"\\B", L"D:P(D;;KR;;;WD)(A;;KA;;;WD)"));
    HKEY probe = nullptr;
    // Asks for rights that overlap the denied ones. If they are granted anyway, the refusal cannot
    // be produced here, and the list is opened up again before the skip so that TearDown can
    // remove the key.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (key + L"\\B").c_str(), 0,
                      DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_WOW64_32KEY, &probe)
        == ERROR_SUCCESS) {
        RegCloseKey(probe);
        SetKeyAccess(key + L"\\B", L"D:P(A;;KA;;;WD)");
        GTEST_SKIP() << "this system grants access to a key whose access list denies it";
    }

    derovavuruv::RegKeyTreeDeletion deletion;
    // Deletion has two steps: Open takes hold of the whole tree and Delete removes what is held. A
    // refusal therefore shows up in Open, before any key is gone.
    const derovavuruv::Status refused = deletion.Open(HKEY_LOCAL_MACHINE, key);
    // The key that refused is named with the system's reason, for the log.
    EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(deletion.Stayed(), key + L"\\B");
    EXPECT_TRUE(deletion.Delete().Ok()) << "nothing was held to delete";
    EXPECT_FALSE(DeleteRegKeyTree(HKEY_LOCAL_MACHINE, key.c_str()).Ok());
    // Nothing goes, not even A, which the enumeration gives before B.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key + L"\\A", KEY_WOW64_32KEY));
    // B still denies reading at this point, which is why it is checked with KeyStands and not with
    // KeyExists like its siblings.
    EXPECT_TRUE(KeyStands(HKEY_LOCAL_MACHINE, key + L"\\B", KEY_WOW64_32KEY));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key + L"\\C", KEY_WOW64_32KEY));

    // With the deny entry gone the same call succeeds, which shows that the access list was the
    // only obstacle.
    ASSERT_TRUE(SetKeyAccess(key + L"\\B", L"D:P(A;;KA;;;WD)"));
    EXPECT_TRUE(DeleteRegKeyTree(HKEY_LOCAL_MACHINE, key.c_str()).Ok());
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY));
}

}  // namespace

namespace {

// Makes key (in the 32-bit view) a registry link to target, a full registry path such as
// \Registry\Machine\Software\VictimVendor.
bool MakeRegistryLink(const std::wstring& key, const std::wstring& target)
{
    HKEY link = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                        KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_32KEY, nullptr, &link, nullptr)
        != ERROR_SUCCESS)
        return false;
    // The target is stored without its terminating null, as the registry expects for a link, so
    // the size is that of the characters alone.
    const LONG set
        = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.c_str()),
                         static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    RegCloseKey(link);
    return set == ERROR_SUCCESS;
}

// Lives on the heap because the thread may still be using it after DeleteWithin has given up
// waiting.
struct DeleteCall {
    std::wstring key;
    bool result = false;
};

DWORD WINAPI DeleteOnThread(void* parameter)
{
    auto* call = static_cast<DeleteCall*>(parameter);
    call->result = DeleteRegKeyTree(HKEY_LOCAL_MACHINE, call->key.c_str()).Ok();
    return 0;
}

// The walk on a thread of its own: a walk that spins must fail the test, not hang it.
bool DeleteWithin(const std::wstring& key, DWORD milliseconds, bool& result)
{
    auto* call = new DeleteCall{key};
    HANDLE thread = CreateThread(nullptr, 0, DeleteOnThread, call, 0, nullptr);
    // The result is read only after the wait has seen the thread end, so the two threads never
    // touch it at the same time.
    const bool ended = WaitForSingleObject(thread, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(thread);
    if (!ended)
        return false;  // the spinning walk keeps the call; the process ends with the suite
    result = call->result;
    delete call;
    return true;
}

// Enumeration still lists a dangling link although its target cannot be opened. A walk that took
// "not found" for "removed" would meet the same name again and again.
TEST_F(RegKeyTreeTest, RegistryLinksAreRemovedAsLinksAndADanglingOneEndsTheWalk)
{
    const std::wstring victim = kScratchKey + L"\\VictimVendor";
    // The victim lies in the 64-bit view because the link target is a native path without
    // Wow6432Node, which leads to that branch.
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, victim + L"\\Settings", KEY_WOW64_64KEY, L"Keep", L"me"));
    const std::wstring victimTarget = L"\\Registry\\Machine\\" + victim;
    struct Case {
        const char* name;
        std::wstring linkKey;  // relative to the product key; empty: the product key itself
        std::wstring target;
    };
    const Case cases[] = {
        {"a link below the product key", L"\\Vendor", victimTarget},
        {"a dangling link below the product key", L"\\Dangling",
         L"\\Registry\\Machine\\Software\\NoSuchVendorAnywhere"},
        {"the product key itself a link", L"", victimTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When the product key is to be the link itself, no ordinary key may stand in its place;
        // the case before has already removed it.
        if (!c.linkKey.empty())
            MakeTree(kProductKey, KEY_WOW64_32KEY);
        ASSERT_TRUE(MakeRegistryLink(kProductKey + c.linkKey, c.target));
        bool removed = false;
        ASSERT_TRUE(DeleteWithin(kProductKey, 10000, removed)) << "the walk did not end";
        EXPECT_TRUE(removed);
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProductKey, KEY_WOW64_32KEY));
        HKEY link = nullptr;
        // REG_OPTION_OPEN_LINK opens the link and not its target, so a link left behind is found
        // even where a plain open would follow it elsewhere.
        EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey.c_str(), REG_OPTION_OPEN_LINK,
                                KEY_READ | KEY_WOW64_32KEY, &link),
                  ERROR_SUCCESS);
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, victim + L"\\Settings", KEY_WOW64_64KEY));
    }
}

}  // namespace
