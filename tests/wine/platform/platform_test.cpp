// The platform floor under Wine: the one entry open, deletion at the restart, and the process image.
#include "platform/entry_open.h"
#include "platform/held_folder.h"
#include "platform/process_image.h"
#include "platform/real_path.h"
#include "platform/restart_delete.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace derovavuruv;

// Made by seed.sh: file.txt, folder\inner.txt, and folder-link, a link to folder.
const std::wstring kFixture = L"C:\\platform-tests\\fixture";
// With all three modes shared, including FILE_SHARE_DELETE, a handle opened this way does not stop
// others from reading, writing, renaming or deleting the entry while it is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsFolder(HANDLE entry)
{
    // Asks the open handle and not a path, so the answer is about the object the handle is really
    // on. A failed query counts as "not a folder".
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return ::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof(tag))
        && (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One row of the table below. The real name is null exactly in the rows that expect an error, and
// the test must leave such a row before it reads that field.
struct OpenCase {
    const wchar_t* name;
    AtLink atLink;
    EntryKind kind;
    DWORD error;          // ERROR_SUCCESS: opened
    bool link;            // opened as the link itself, where the system opens links themselves (not Wine)
    const wchar_t* real;  // the name of what the handle is open on otherwise
};

// Each case is opened both ways, by its path and by its name relative to the held fixture folder, and both must
// give the same answer; a relative refusal also carries the native status behind it.
TEST(EntryOpen, APathAndANameInAHeldFolderOpenAliveWithTheSameLinkAndKindRules)
{
    // The two wrong kinds fail differently: a file asked for as a folder gives ERROR_DIRECTORY, a
    // folder asked for as a file gives ERROR_ACCESS_DENIED. The two folder-link rows differ in how
    // the link is treated, and only the one that opens the link itself may end on anything but the
    // folder behind it.
    const OpenCase cases[] = {
        {L"file.txt", AtLink::OpenIt, EntryKind::File, ERROR_SUCCESS, false, L"file.txt"},
        {L"file.txt", AtLink::OpenIt, EntryKind::Any, ERROR_SUCCESS, false, L"file.txt"},
        {L"file.txt", AtLink::OpenIt, EntryKind::Folder, ERROR_DIRECTORY, false, nullptr},
        {L"folder", AtLink::OpenIt, EntryKind::Folder, ERROR_SUCCESS, false, L"folder"},
        {L"folder", AtLink::OpenIt, EntryKind::Any, ERROR_SUCCESS, false, L"folder"},
        {L"folder", AtLink::OpenIt, EntryKind::File, ERROR_ACCESS_DENIED, false, nullptr},
        {L"missing.txt", AtLink::OpenIt, EntryKind::Any, ERROR_FILE_NOT_FOUND, false, nullptr},
        {L"folder-link", AtLink::OpenIt, EntryKind::Any, ERROR_SUCCESS, true, L"folder"},
        {L"folder-link", AtLink::Follow, EntryKind::Folder, ERROR_SUCCESS, false, L"folder"},
    };
    // Has to stay open through the whole loop, because every relative case passes this handle as
    // the folder its name is looked up in.
    const Opened root = OpenEntry(
        {nullptr, kFixture, FILE_TRAVERSE | FILE_LIST_DIRECTORY, kShareAll, AtLink::OpenIt, EntryKind::Folder});
    ASSERT_TRUE(root.status.Ok()) << root.status.error;
    for (const OpenCase& c : cases) {
        for (const bool relative : {false, true}) {
            const std::string where
                = (relative ? "relative " : "by path ") + std::string(c.name, c.name + wcslen(c.name));
            // For the first row the turn by path passes no folder and
            // C:\platform-tests\fixture\file.txt, while the relative turn passes the root handle
            // and just file.txt. Everything else is equal, so a differing answer can only come
            // from the way the entry was named.
            const EntryOpen how{relative ? root.handle.Get() : nullptr,
                                relative ? c.name : kFixture + L"\\" + c.name,
                                FILE_READ_ATTRIBUTES,
                                kShareAll,
                                c.atLink,
                                c.kind};
            const Opened opened = OpenEntry(how);
            EXPECT_EQ(opened.status.error, c.error) << where;
            EXPECT_EQ(opened.handle.IsValid(), c.error == ERROR_SUCCESS) << where;
            if (c.error != ERROR_SUCCESS) {
                // Comparing with the flag checks both directions: the native status must be set
                // for a relative refusal and must stay zero for one by path. The continue also
                // keeps the null real name away from the std::wstring built from it further down.
                EXPECT_EQ(opened.status.ntStatus != 0, relative) << where;
                continue;
            }
            // For folder-link opened as itself, a system that opens links themselves must report a
            // link whose final path ends in folder-link. Elsewhere the same row must report no
            // link and a path ending in folder.
            const bool asLink = c.link && SystemOpensLinksThemselves();
            EXPECT_EQ(IsLink(opened.handle.Get()), asLink) << where;
            const std::wstring real = FinalPathOf(opened.handle.Get());
            EXPECT_TRUE(SamePathText(real, L"\\\\?\\" + kFixture + L"\\" + (asLink ? c.name : c.real))) << where;
            // Every opened row except those for file.txt must be a folder. That includes the link
            // opened as itself, since a link to a directory carries the directory attribute too.
            EXPECT_EQ(IsFolder(opened.handle.Get()), std::wstring(c.real) != L"file.txt") << where;
        }
    }
}

TEST(EntryOpen, ARelativeNameStaysInItsFolderAndACreateNewNeverOpensWhatIsThere)
{
    const Opened root = OpenEntry({nullptr, kFixture, FILE_TRAVERSE | FILE_ADD_FILE, kShareAll});
    ASSERT_TRUE(root.status.Ok());
    // The names with a separator point at a file that exists in the fixture, so ERROR_INVALID_NAME
    // shows that the form of the name was refused, not that nothing was found.
    for (const wchar_t* name : {L"folder\\inner.txt", L"folder/inner.txt", L""})
        EXPECT_EQ(OpenEntry({root.handle.Get(), name, FILE_READ_ATTRIBUTES, kShareAll}).status.error,
                  ERROR_INVALID_NAME);

    for (const bool relative : {false, true}) {
        const std::wstring name = relative ? L"made-relative.txt" : L"made-by-path.txt";
        // DELETE is among the rights because Windows demands it for a file that is to be deleted
        // on close. The sharing mode of 0 keeps the new file exclusive to this handle.
        EntryOpen how{relative ? root.handle.Get() : nullptr,
                      relative ? name : kFixture + L"\\" + name,
                      GENERIC_WRITE | DELETE,
                      0,
                      AtLink::OpenIt,
                      EntryKind::File};
        how.disposition = Disposition::CreateNew;
        how.deleteOnClose = true;
        const Opened made = OpenEntry(how);
        ASSERT_TRUE(made.status.Ok()) << made.status.error;
        // Repeats the very same request while the first handle still keeps the file in place. Two
        // codes are accepted because CreateFileW reports a taken name as ERROR_FILE_EXISTS, while
        // the native name collision status translates to ERROR_ALREADY_EXISTS.
        const Opened again = OpenEntry(how);
        EXPECT_FALSE(again.handle.IsValid());
        EXPECT_TRUE(again.status.error == ERROR_FILE_EXISTS || again.status.error == ERROR_ALREADY_EXISTS)
            << again.status.error;
    }
    // Both made with delete on close: gone with their handles.
    EXPECT_EQ(::GetFileAttributesW((kFixture + L"\\made-relative.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesW((kFixture + L"\\made-by-path.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The pending deletions as the system keeps them: pairs of names, an empty target meaning "delete".
std::vector<std::wstring> PendingDeletions()
{
    // When the key cannot be opened or the value does not exist, the list comes back empty, which
    // a caller cannot tell from "nothing pending".
    HKEY key = nullptr;
    std::vector<std::wstring> deletions;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                        &key)
        != ERROR_SUCCESS)
        return deletions;
    DWORD size = 0;
    std::vector<wchar_t> text;
    // The first query passes no buffer and only learns the size in bytes; the second one fetches
    // the data.
    if (::RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        // The two extra characters stay zero, so the walk below finds an end even if the stored
        // data lacks its terminators. A value of 100 bytes gets room for 52 characters.
        text.resize(size / sizeof(wchar_t) + 2);
        ::RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()),
                           &size);
    }
    ::RegCloseKey(key);
    for (size_t at = 0; at < text.size() && text[at];) {
        const std::wstring source(&text[at]);
        at += source.size() + 1;
        const std::wstring target(at < text.size() ? &text[at] : L"");
        at += target.size() + 1;
        // A pair with a target is a rename and is left out, but its target still had to be stepped
        // over to keep the pairs in step.
        if (target.empty())
            deletions.push_back(source);
    }
    return deletions;
}

TEST(DeleteAtRestart, SchedulesInOrderAndRefusesWithAStatus)
{
    const std::wstring file = kFixture + L"\\file.txt";
    const std::wstring folder = kFixture + L"\\folder";
    EXPECT_TRUE(DeleteAtRestart(file).Ok());
    EXPECT_TRUE(DeleteAtRestart(folder).Ok());
    const std::vector<std::wstring> pending = PendingDeletions();
    // Only the last two entries are compared, so deletions that were already pending do no harm.
    // Their order matters because the system works through the list from the front and can remove
    // a folder only once it is empty.
    ASSERT_GE(pending.size(), 2u);
    EXPECT_TRUE(SamePathText(pending[pending.size() - 2], L"\\??\\" + file)) << pending[pending.size() - 2];
    EXPECT_TRUE(SamePathText(pending.back(), L"\\??\\" + folder)) << pending.back();
    // Scheduling changes nothing now.
    EXPECT_NE(::GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);

    const Status refused = DeleteAtRestart(L"");
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.error, static_cast<DWORD>(ERROR_SUCCESS));
}

FileIdentity IdentityOf(HANDLE entry)
{
    // EXPECT and not ASSERT, because the fatal macros of GoogleTest work only in functions that
    // return void. A failed read marks the test as failed and the comparison still runs.
    FileIdentity identity;
    EXPECT_TRUE(ReadIdentity(entry, identity).Ok());
    return identity;
}

TEST(ProcessImage, OwnImageIsTheFileThisProcessRunsFromAndReadsAsOne)
{
    wchar_t module[MAX_PATH] = {};
    ASSERT_TRUE(::GetModuleFileNameW(nullptr, module, MAX_PATH));
    // Follows links, so that a module path leading through one still ends on the file itself.
    const Opened byModule = OpenEntry({nullptr, module, FILE_READ_ATTRIBUTES, kShareAll, AtLink::Follow});
    ASSERT_TRUE(byModule.status.Ok());

    const Opened image = OpenProcessImage(::GetCurrentProcess());
    ASSERT_TRUE(image.status.Ok()) << image.status.error;
    // Compares file identities and not paths, as one file can be reached by several spellings of
    // its name.
    EXPECT_TRUE(IdentityOf(image.handle.Get()) == IdentityOf(byModule.handle.Get()));
    EXPECT_TRUE(IsAt(byModule.handle.Get(), RealImagePathOf(::GetCurrentProcess())));

    const Opened reading = OpenOwnRunningImage();
    ASSERT_TRUE(reading.status.Ok()) << reading.status.error;
    EXPECT_TRUE(IdentityOf(reading.handle.Get()) == IdentityOf(byModule.handle.Get()));
    char start[2] = {};
    DWORD read = 0;
    // An executable starts with the letters MZ. Reading them proves that this handle gives access
    // to the contents, which the attribute-only handle on the module does not ask for.
    EXPECT_TRUE(::ReadFile(reading.handle.Get(), start, 2, &read, nullptr) && read == 2 && start[0] == 'M'
                && start[1] == 'Z');

    // Not a process at all: a status, no handle.
    const Opened none = OpenProcessImage(byModule.handle.Get());
    EXPECT_FALSE(none.handle.IsValid());
    EXPECT_FALSE(none.status.Ok());
}

// The running file may be renamed and another put at its name; only the system's own view of the mapping tells
// the two apart, and a byte-for-byte copy is another file all the same. Once held, the running file can no
// longer be renamed, written or deleted.
TEST(ProcessImage, TheOwnImageIsProvenByTheMappingNotByItsNameOrBytes)
{
    wchar_t module[MAX_PATH] = {};
    ASSERT_TRUE(::GetModuleFileNameW(nullptr, module, MAX_PATH));
    const std::wstring own = module;
    const std::wstring twin = L"C:\\platform-tests\\own-image-twin.exe";
    // FALSE lets the copy replace a twin left behind by a run that was cut short.
    ASSERT_TRUE(::CopyFileW(own.c_str(), twin.c_str(), FALSE));
    const DWORD reading = FILE_READ_DATA | FILE_EXECUTE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    {
        const Opened copy = OpenEntry({nullptr, twin, reading, FILE_SHARE_READ, AtLink::OpenIt, EntryKind::File});
        ASSERT_TRUE(copy.status.Ok()) << copy.status.error;
        const Status proof = ProveIsOwnImage(copy.handle.Get());
        // A proper executable that is not this process's own must give exactly this code. The text
        // file below only has to fail, with whatever reason the system has.
        EXPECT_EQ(proof.error, static_cast<DWORD>(ERROR_FILE_INVALID));
        // Not an image at all: refused with the system's reason.
        const Opened text = OpenEntry({nullptr, kFixture + L"\\file.txt", reading, kShareAll});
        ASSERT_TRUE(text.status.Ok());
        EXPECT_FALSE(ProveIsOwnImage(text.handle.Get()).Ok());
    }
    // Can succeed only after the block above has closed its handle on the twin, which did not
    // share deletion.
    EXPECT_TRUE(::DeleteFileW(twin.c_str()));

    // Kept until the end of the test, since the refusals below depend on this handle being open.
    const Opened held = OpenOwnRunningImage();
    ASSERT_TRUE(held.status.Ok()) << held.status.error;
    EXPECT_TRUE(ProveIsOwnImage(held.handle.Get()).Ok());
    const std::wstring aside = own + L".aside";
    // Renaming needs delete access to the file, and the held handle does not share it, hence the
    // sharing violation. The error is read straight after the call, before another call can
    // overwrite it.
    EXPECT_FALSE(::MoveFileW(own.c_str(), aside.c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Shares everything itself, so the refusal cannot come from its own sharing mode.
    const ScopedHandle writer(
        ::CreateFileW(own.c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(writer.IsValid());
    EXPECT_NE(::GetFileAttributesW(own.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ProcessImage, AChildFindsThisProcessAsItsParentAndItsImageByItsHandle)
{
    const std::wstring probe = L"C:\\bench\\parent_probe.exe";
    std::wstring commandLine = L"\"" + probe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a modifiable string and not a
    // literal.
    ASSERT_TRUE(::CreateProcessW(probe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process));
    const ScopedHandle child(process.hProcess);
    const ScopedHandle thread(process.hThread);
    const Opened image = OpenProcessImage(child.Get());
    // The exit code carries the answer and means nothing before the probe has ended. The limit of
    // 30 seconds turns a hanging probe into a failure.
    ASSERT_EQ(::WaitForSingleObject(child.Get(), 30000), WAIT_OBJECT_0);
    DWORD parentId = 0;
    ASSERT_TRUE(::GetExitCodeProcess(child.Get(), &parentId));
    // The probe returns 0 when it finds no parent, which fails here because no ordinary process
    // has the ID 0.
    EXPECT_EQ(parentId, ::GetCurrentProcessId());

    ASSERT_TRUE(image.status.Ok()) << image.status.error;
    const Opened file = OpenEntry({nullptr, probe, FILE_READ_ATTRIBUTES, kShareAll, AtLink::Follow});
    ASSERT_TRUE(file.status.Ok());
    EXPECT_TRUE(IdentityOf(image.handle.Get()) == IdentityOf(file.handle.Get()));
}

}  // namespace
