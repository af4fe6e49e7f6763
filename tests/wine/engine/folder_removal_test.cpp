// The removal of the held install folder against the prefix's real file system: the order the dialog shows,
// and that nothing outside the install folder changes, whatever links, hard links, swaps or odd names the
// folder holds. The links come from seed.sh (a Windows program under Wine cannot make them); each case has a
// victim folder of its own that is compared byte for byte and by attributes afterwards.
#include "engine/folder_removal.h"
#include "engine/kept_for_last.h"
#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_folder.h"
#include "engine/parking_folder.h"
#include "engine/install_folder.h"
#include "engine/protected_folders.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::FolderRemovalReport;
using derovavuruv::InstallFolder;
using derovavuruv::kErrorLedElsewhere;

const std::wstring kLinks = L"C:\\links";

struct EntryState {
    DWORD attributes;
    std::string bytes;
    friend bool operator==(const EntryState& a, const EntryState& b)
    {
        return a.attributes == b.attributes && a.bytes == b.bytes;
    }
};

std::string ReadAll(const std::wstring& path)
{
    HANDLE file = CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<unreadable>";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// Every entry below folder with its attributes and, for files, its bytes.
void Snapshot(const std::wstring& folder, const std::wstring& prefix, std::map<std::wstring, EntryState>& out)
{
    for (const std::wstring& name : EnumerationOrder(Long(folder))) {
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = GetFileAttributesW(Long(path).c_str());
        const bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        out[prefix + name] = {attributes, isFolder ? std::string() : ReadAll(path)};
        if (isFolder && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            Snapshot(path, prefix + name + L"\\", out);
    }
}

std::map<std::wstring, EntryState> Snapshot(const std::wstring& folder)
{
    std::map<std::wstring, EntryState> out;
    Snapshot(folder, L"", out);
    return out;
}

bool IsSeededLink(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Windows opens a link itself under FILE_FLAG_OPEN_REPARSE_POINT, so a link can be removed as a link; Wine
// opens what it points to, and the removal can then only leave it alone.
bool SystemOpensLinksThemselves(const std::wstring& folderLink)
{
    HANDLE handle
        = CreateFileW(folderLink.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool itself = GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof(tag))
        && (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    CloseHandle(handle);
    return itself;
}

const char kLinksFollowed[]
    = "this system opens what a link points to even with FILE_FLAG_OPEN_REPARSE_POINT (Wine), so a link cannot be "
      "removed as a link here; checked instead: it was left alone and reported, and its target is intact";

// An install folder with the given folders and files (paths below it, each starting with a backslash).
bool MakeInstall(const std::wstring& install, std::initializer_list<const wchar_t*> folders,
                 std::initializer_list<const wchar_t*> files)
{
    bool made = MakeFolder(install);
    for (const wchar_t* folder : folders)
        made = MakeFolder(install + folder) && made;
    for (const wchar_t* file : files)
        made = MakeFile(install + file) && made;
    return made;
}

// What the test does between the removal's steps, where the worker tells the progress.
struct BetweenSteps {
    std::function<void(size_t files)> listed;
    std::function<void(size_t handled, size_t files)> fileHandled;
    std::function<void()> filesDone;
};

FolderRemovalReport Remove(const std::wstring& location, const BetweenSteps& between = {})
{
    InstallFolder folder = InstallFolder::Open(location, derovavuruv::GatherProtectedFolders());
    derovavuruv::FolderRemoval removal = derovavuruv::ListFolderTree(folder);
    if (between.listed)
        between.listed(removal.FileCount());
    for (size_t file = 0; file < removal.FileCount(); ++file) {
        removal.ForceDeleteFile(file);
        if (between.fileHandled)
            between.fileHandled(file + 1, removal.FileCount());
    }
    if (between.filesDone)
        between.filesDone();
    return removal.RemoveFolders();
}

// For failure messages: what the removal reported.
std::string Describe(const FolderRemovalReport& report)
{
    std::string text = "removed " + std::to_string(report.filesRemoved) + " files, "
        + std::to_string(report.foldersRemoved) + " folders, " + std::to_string(report.linksRemoved) + " links";
    for (const derovavuruv::RemovalFailure& failure : report.failures)
        text += "; failed " + testing::PrintToString(failure.path) + " error " + std::to_string(failure.status.error);
    for (const derovavuruv::RemovalFailure& inUse : report.scheduledForRestart)
        text += "; at restart " + testing::PrintToString(inUse.path) + " from " + testing::PrintToString(inUse.movedTo);
    for (const derovavuruv::RemovalFailure& inUse : report.leftInUse)
        text += "; left in use " + testing::PrintToString(inUse.path) + " error " + std::to_string(inUse.status.error);
    return text;
}

bool FailedWith(const FolderRemovalReport& report, DWORD error)
{
    return std::any_of(report.failures.begin(), report.failures.end(),
                       [error](const derovavuruv::RemovalFailure& failure) { return failure.status.error == error; });
}

// The files of a folder in the order the removal must take them: the file system's order within a folder,
// a subfolder's whole content in the place of the subfolder.
void FilesInRemovalOrder(const std::wstring& folder, std::vector<std::wstring>& out)
{
    for (const std::wstring& name : EnumerationOrder(folder)) {
        const std::wstring path = folder + L"\\" + name;
        if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            FilesInRemovalOrder(path, out);
        else
            out.push_back(path);
    }
}

TEST(FolderRemoval, RemovesFilesInListingOrderThenTheFoldersAndReportsEachStep)
{
    ScratchFolder dir(L"order");
    const std::wstring install = dir / L"Brisklane";
    ASSERT_TRUE(MakeInstall(install, {L"\\S", L"\\A", L"\\A\\B", L"\\A\\B\\C", L"\\Empty"},
                            {L"\\f1", L"\\S\\s1", L"\\f2.dat", L"\\A\\a.txt", L"\\A\\B\\b.txt", L"\\A\\B\\C\\c.txt"}));
    ASSERT_TRUE(
        MakeFile(install + L"\\locked.cfg", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(MakeFolder(dir / L"Keep"));
    ASSERT_TRUE(MakeFile(dir / L"Keep\\keep.txt"));
    const auto outside = Snapshot(dir / L"Keep");

    std::vector<std::wstring> expected;
    FilesInRemovalOrder(install, expected);
    std::vector<std::wstring> removed;
    std::vector<std::pair<size_t, size_t>> progress;
    bool filesDoneAfterLast = false;
    BetweenSteps between;
    between.listed = [&](size_t files) {
        progress.push_back({0, files});
        // Nothing is removed before the listing has ended.
        EXPECT_TRUE(Exists(install + L"\\f1"));
    };
    between.fileHandled = [&](size_t handled, size_t files) {
        progress.push_back({handled, files});
        for (const std::wstring& file : expected)
            if (!Exists(file) && std::find(removed.begin(), removed.end(), file) == removed.end())
                removed.push_back(file);
    };
    between.filesDone
        = [&] { filesDoneAfterLast = progress.size() == expected.size() + 1 && Exists(install + L"\\A\\B\\C"); };

    const FolderRemovalReport report = Remove(install, between);

    EXPECT_EQ(removed, expected);
    ASSERT_EQ(progress.size(), expected.size() + 1);
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], std::make_pair(i, expected.size()));
    EXPECT_TRUE(filesDoneAfterLast) << "the folders go after the files";
    EXPECT_FALSE(Exists(install));
    EXPECT_EQ(Snapshot(dir / L"Keep"), outside);
    EXPECT_EQ(report.filesRemoved, expected.size());
    EXPECT_EQ(report.foldersRemoved, 6u);
    EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
}

// Read-only files and folders go now, not at the restart: as the Unix side marks them (seed.sh) and as
// Windows programs do, hidden and system ones too.
TEST(FolderRemoval, ReadOnlyHiddenAndSystemEntriesGoAtOnce)
{
    const std::wstring install = L"C:\\unix-readonly\\Brisklane";
    ASSERT_TRUE(Exists(install + L"\\locked\\inner.bin")) << "seed.sh made no read-only install";
    ASSERT_TRUE(GetFileAttributesW((install + L"\\game.pak").c_str()) & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(MakeFolder(install + L"\\marked"));
    ASSERT_TRUE(MakeFile(install + L"\\marked\\all.cfg",
                         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW((install + L"\\marked").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));

    const FolderRemovalReport report = Remove(install);
    EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
    EXPECT_EQ(report.filesRemoved, 5u);
    EXPECT_FALSE(Exists(install));
}

TEST(FolderRemoval, ALinkAtTheInstallFolderIsNeverFollowed)
{
    const std::wstring link = kLinks + L"\\apps1\\Brisklane";
    if (!IsSeededLink(link))
        GTEST_SKIP() << "seed.sh made no link at " << testing::PrintToString(link);
    const auto victim = Snapshot(kLinks + L"\\victim1");
    ASSERT_FALSE(victim.empty());

    InstallFolder folder = InstallFolder::Open(link, derovavuruv::GatherProtectedFolders());
    EXPECT_EQ(folder.GetState(), InstallFolder::State::Link);
    const FolderRemovalReport report = derovavuruv::RemoveInstallFolder(folder);

    EXPECT_EQ(Snapshot(kLinks + L"\\victim1"), victim);
    EXPECT_EQ(report.filesRemoved + report.foldersRemoved, 0u);
    if (!SystemOpensLinksThemselves(link)) {
        EXPECT_TRUE(IsSeededLink(link));
        EXPECT_TRUE(FailedWith(report, kErrorLedElsewhere));
        GTEST_SKIP() << kLinksFollowed;
    }
    EXPECT_EQ(report.linksRemoved, 1u);
    EXPECT_FALSE(Exists(link));
}

TEST(FolderRemoval, NoFolderCanBeSwappedForALinkWhileTheRemovalRuns)
{
    const std::wstring parent = kLinks + L"\\apps2";
    const std::wstring install = parent + L"\\Brisklane";
    if (!IsSeededLink(kLinks + L"\\stage2\\Brisklane"))
        GTEST_SKIP() << "seed.sh made no staged link";
    // The install folder holds the victim's names, so that a deletion led astray would hit the victim's files.
    for (const std::wstring& folder : {parent, install, install + L"\\inner"})
        ASSERT_TRUE(MakeFolder(folder));
    for (const wchar_t* file : {L"\\a.txt", L"\\b.txt", L"\\inner\\c.txt", L"\\ro.txt"})
        ASSERT_TRUE(MakeFile(install + file));
    const auto victim = Snapshot(kLinks + L"\\victim2");

    bool parentSwapped = false;
    BetweenSteps between;
    between.listed = [&](size_t) {
        // Every folder of the tree is held: none can be renamed away to make room for a link.
        EXPECT_FALSE(MoveFileW((install + L"\\inner").c_str(), (parent + L"\\inner-away").c_str()));
        EXPECT_FALSE(MoveFileW(install.c_str(), (parent + L"\\away").c_str()));
        // Above the install folder a system may let a folder go (Wine does): then a link stands where the
        // install folder was, and every path looked up from here on leads into the victim.
        if (MoveFileW(parent.c_str(), (kLinks + L"\\apps2-away").c_str()))
            parentSwapped = MoveFileW((kLinks + L"\\stage2").c_str(), parent.c_str()) != FALSE;
    };
    const FolderRemovalReport report = Remove(install, between);

    EXPECT_EQ(Snapshot(kLinks + L"\\victim2"), victim);
    if (!parentSwapped) {
        EXPECT_FALSE(Exists(install));
        EXPECT_TRUE(report.RemovedEverything());
        GTEST_SKIP() << "this system keeps the parent of a held folder in place; checked: the held folders could not "
                        "be moved and everything was removed";
    }
    EXPECT_TRUE(FailedWith(report, kErrorLedElsewhere));
    EXPECT_EQ(report.filesRemoved, 0u);
    EXPECT_TRUE(Exists(kLinks + L"\\apps2-away\\Brisklane\\a.txt"));
}

// The same swap once files are going: from then on every entry is reached through its held folder, never by a
// path, so the link's target stays whole and the folder renamed away loses what was listed in it.
TEST(FolderRemoval, AFolderRenamedAwayAndReplacedByALinkMidRunLeavesTheLinksTargetWhole)
{
    const std::wstring parent = kLinks + L"\\apps5";
    const std::wstring install = parent + L"\\Brisklane";
    if (!IsSeededLink(kLinks + L"\\stage5\\Brisklane"))
        GTEST_SKIP() << "seed.sh made no staged link";
    const std::vector<std::wstring> files{L"\\a.txt", L"\\b.txt", L"\\inner\\c.txt", L"\\ro.txt"};
    for (const std::wstring& folder : {parent, install, install + L"\\inner"})
        ASSERT_TRUE(MakeFolder(folder));
    for (const std::wstring& file : files)
        ASSERT_TRUE(MakeFile(install + file));
    const auto victim = Snapshot(kLinks + L"\\victim5");

    bool swapped = false;
    BetweenSteps between;
    between.fileHandled = [&](size_t handled, size_t) {
        if (handled == 1 && MoveFileW(parent.c_str(), (kLinks + L"\\apps5-away").c_str()))
            swapped = MoveFileW((kLinks + L"\\stage5").c_str(), parent.c_str()) != FALSE;
    };
    const FolderRemovalReport report = Remove(install, between);

    EXPECT_EQ(Snapshot(kLinks + L"\\victim5"), victim);
    if (!swapped) {
        EXPECT_FALSE(Exists(install));
        GTEST_SKIP() << "this system keeps the parent of a held folder in place; checked: everything was removed";
    }
    const std::wstring away = kLinks + L"\\apps5-away\\Brisklane";
    for (const std::wstring& file : files) {
        const bool reported = std::any_of(
            report.failures.begin(), report.failures.end(), [&](const derovavuruv::RemovalFailure& failure) {
                return failure.path.size() >= file.size()
                    && failure.path.compare(failure.path.size() - file.size(), file.size(), file) == 0;
            });
        EXPECT_TRUE(!Exists(away + file) || reported) << testing::PrintToString(file) << "\n" << Describe(report);
    }
}

TEST(FolderRemoval, LinksInsideAreRemovedAsLinksAndNeverEntered)
{
    const std::wstring install = kLinks + L"\\apps3\\Brisklane";
    if (!IsSeededLink(install + L"\\folder-link"))
        GTEST_SKIP() << "seed.sh made no links inside the install folder";
    const auto victim = Snapshot(kLinks + L"\\victim3");

    const FolderRemovalReport report = Remove(install);

    EXPECT_EQ(Snapshot(kLinks + L"\\victim3"), victim);
    EXPECT_FALSE(Exists(install + L"\\data\\own.bin"));
    if (!SystemOpensLinksThemselves(install + L"\\folder-link")) {
        EXPECT_TRUE(IsSeededLink(install + L"\\folder-link"));
        EXPECT_TRUE(FailedWith(report, kErrorLedElsewhere));
        GTEST_SKIP() << kLinksFollowed;
    }
    EXPECT_FALSE(Exists(install));
    EXPECT_EQ(report.linksRemoved, 1u);  // the folder link; a file link goes with the files
    EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
}

TEST(FolderRemoval, AHardLinkGoesWithoutChangingTheDataItShares)
{
    ScratchFolder dir(L"hardlink");
    const std::wstring install = dir / L"Brisklane";
    ASSERT_TRUE(MakeFolder(install));
    ASSERT_TRUE(MakeFolder(dir / L"Outside"));
    ASSERT_TRUE(MakeFile(dir / L"Outside\\shared.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    if (!CreateHardLinkW((install + L"\\shared.dat").c_str(), (dir / L"Outside\\shared.dat").c_str(), nullptr))
        GTEST_SKIP() << "this system makes no hard links here (error " << GetLastError() << ")";
    const auto outside = Snapshot(dir / L"Outside");
    ASSERT_TRUE(outside.at(L"shared.dat").attributes & FILE_ATTRIBUTE_READONLY);

    const FolderRemovalReport report = Remove(install);

    EXPECT_FALSE(Exists(install));
    EXPECT_TRUE(report.RemovedEverything());
    EXPECT_EQ(Snapshot(dir / L"Outside"), outside);
}

TEST(FolderRemoval, ReachesPathsBeyondMaxPathAndNamesEndingInADotOrASpace)
{
    ScratchFolder dir(L"names");
    const std::wstring install = dir / L"Brisklane";
    std::wstring deep = install;
    ASSERT_TRUE(MakeFolder(deep));
    while (deep.size() < 400) {
        deep += L"\\a-folder-name-of-forty-characters-long-x";
        ASSERT_TRUE(MakeFolder(deep));
    }
    ASSERT_TRUE(MakeFile(deep + L"\\deep.bin"));
    ASSERT_TRUE(MakeFile(install + L"\\trail."));
    ASSERT_TRUE(MakeFolder(install + L"\\dir "));
    ASSERT_TRUE(MakeFile(install + L"\\dir \\inside "));
    ASSERT_TRUE(Exists(install + L"\\trail."));

    const FolderRemovalReport report = Remove(install);

    EXPECT_FALSE(Exists(install));
    EXPECT_EQ(report.filesRemoved, 3u);
    EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
}

// A chain of folders deeper than any path can name (32,767 characters), made as a user with write access to the
// install folder could make it: each folder created by its single name inside the one above, held by handle.
// Its leaf holds a file. False when the system would not make it.
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool MakeChainDeeperThanAnyPath(const std::wstring& install, size_t levels, const std::wstring& name)
{
    ScopedHandle parent(CreateFileW(Long(install).c_str(), FILE_TRAVERSE | FILE_ADD_SUBDIRECTORY | SYNCHRONIZE, kShare,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    using derovavuruv::EntryKind;
    for (size_t level = 0; level < levels && parent.IsValid(); ++level) {
        derovavuruv::EntryOpen folder{parent.Get(),
                                      name,
                                      FILE_TRAVERSE | FILE_ADD_SUBDIRECTORY | FILE_ADD_FILE,
                                      kShare,
                                      derovavuruv::AtLink::OpenIt,
                                      EntryKind::Folder};
        folder.disposition = derovavuruv::Disposition::OpenOrCreate;
        parent = derovavuruv::OpenEntry(folder).handle;
    }
    if (!parent.IsValid())
        return false;
    derovavuruv::EntryOpen leaf{parent.Get(),   L"leaf.dat", GENERIC_WRITE, kShare, derovavuruv::AtLink::OpenIt,
                                EntryKind::File};
    leaf.disposition = derovavuruv::Disposition::OpenOrCreate;
    return derovavuruv::OpenEntry(leaf).status.Ok();
}

TEST(FolderRemoval, AChainDeeperThanAnyPathIsRemovedOrReportedWithoutAStackPerLevel)
{
    ScratchFolder dir(L"deep chain");
    const std::wstring install = dir / L"Brisklane";
    ASSERT_TRUE(MakeFolder(install));
    ASSERT_TRUE(MakeFile(install + L"\\beside.txt"));
    // 1,200 levels of 30 characters: about 37,000 characters of path, more than a path may hold.
    const std::wstring name = L"a-name-of-thirty-characters-xx";
    ASSERT_EQ(name.size(), 30u);
    ASSERT_TRUE(MakeChainDeeperThanAnyPath(install, 1200, name));

    const FolderRemovalReport report = Remove(install);

    if (derovavuruv::SystemOpensLinksThemselves()) {
        EXPECT_FALSE(Exists(install));
        EXPECT_EQ(report.filesRemoved, 2u);
        EXPECT_EQ(report.foldersRemoved, 1201u);
        EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
    } else {
        // Wine follows links, so each folder is placed by its name before it is entered, and it cannot name one
        // beyond the length of a Linux path: that folder is left and reported as such, and so is all above it.
        EXPECT_TRUE(Exists(install));
        EXPECT_EQ(report.filesRemoved, 1u);
        ASSERT_EQ(report.failures.size(), 1u) << Describe(report);
        EXPECT_EQ(report.failures[0].status.error, static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME)) << Describe(report);
    }
}

// The paths the system deletes at the next restart, from its list of (source, target) pairs in which an empty
// target means deletion; in \\?\ form.
std::vector<std::wstring> PendingDeletions()
{
    std::vector<std::wstring> deletions;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return deletions;
    DWORD size = 0;
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size);
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
    if (size
        && RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                            &size)
            == ERROR_SUCCESS) {
        std::vector<std::wstring> strings;
        const size_t units = size / sizeof(wchar_t);
        for (size_t at = 0; at < units;) {
            const std::wstring text(data.data() + at);
            strings.push_back(text);
            at += text.size() + 1;
        }
        for (size_t i = 0; i + 1 < strings.size(); i += 2)
            if (!strings[i].empty() && strings[i + 1].empty() && strings[i].compare(0, 4, L"\\??\\") == 0)
                deletions.push_back(L"\\\\?\\" + strings[i].substr(4));
    }
    RegCloseKey(key);
    return deletions;
}

// A copy of the sleeper running from path until the object is destroyed: a file mapped as a running image.
class RunningCopy {
public:
    explicit RunningCopy(const std::wstring& path)
    {
        if (!CopyFileW(L"C:\\bench\\sleeper.exe", path.c_str(), FALSE))
            return;
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"FolderRemovalRunningCopy");
        std::wstring commandLine = L"\"" + path + L"\" FolderRemovalRunningCopy";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &m_process))
            m_up = WaitForSingleObject(ready, 20000) == WAIT_OBJECT_0;
        CloseHandle(ready);
    }
    ~RunningCopy() { End(); }
    bool IsUp() const { return m_up; }
    void End()
    {
        if (!m_process.hProcess)
            return;
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, 5000);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
        m_process = {};
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_up = false;
};

bool ExistsAt(const std::wstring& verbatimPath)
{
    return GetFileAttributesW(verbatimPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> PendingDeletionsIn(const std::wstring& folder)
{
    std::vector<std::wstring> ours;
    for (const std::wstring& path : PendingDeletions())
        if (path.find(folder.substr(2)) != std::wstring::npos)
            ours.push_back(path);
    return ours;
}

// An entry in use waits for the restart only where nobody below the administrators can change its path: in the
// parking folder, moved there through its handle. One that cannot be moved there stays where it is (this prefix
// gives the user's own account every folder, so no path here is safe to leave to the restart).
TEST(FolderRemoval, AnEntryInUseWaitsForTheRestartOnlyInTheParkingFolder)
{
    using AtRestart = derovavuruv::ParkingFolder::AtRestart;
    struct Case {
        const char* what;
        bool running;  // a running program's image; otherwise held open without delete sharing
        bool parking;
        AtRestart atRestart;
        bool shareDelete = false;  // held open with delete sharing instead
    };
    const Case cases[] = {
        {"a running program's image, with a parking folder", true, true, AtRestart::Deletes},
        {"a running program's image, without one", true, false, AtRestart::Deletes},
        {"a running program's image, with a folder that deletes nothing at the restart", true, true,
         AtRestart::DeletesNothing},
        {"a file held without delete sharing", false, true, AtRestart::Deletes},
        {"a file held with delete sharing", false, true, AtRestart::Deletes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir(L"in-use");
        const std::wstring install = dir / L"Brisklane";
        ASSERT_TRUE(MakeInstall(install, {L"\\Game", L"\\Game\\bin", L"\\Other"},
                                {L"\\Game\\bin\\data.pak", L"\\Other\\o.txt"}));
        const std::wstring inUse = install + L"\\Game\\bin\\game.exe";
        ASSERT_TRUE(MakeFolder(dir / L"Parking"));
        derovavuruv::LazyParkingFolder parking(
            c.parking ? derovavuruv::ParkingFolder::Open(Long(dir / L"Parking"), c.atRestart) : nullptr);
        ASSERT_EQ(parking.Get() != nullptr, c.parking);
        std::unique_ptr<RunningCopy> running;
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.running) {
            running = std::make_unique<RunningCopy>(inUse);
            ASSERT_TRUE(running->IsUp());
        } else {
            ASSERT_TRUE(MakeFile(inUse));
            held = CreateFileW(inUse.c_str(), GENERIC_READ, c.shareDelete ? FILE_SHARE_READ | FILE_SHARE_DELETE : 0,
                               nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }

        InstallFolder folder = InstallFolder::Open(install, derovavuruv::GatherProtectedFolders());
        const size_t pendingBefore = PendingDeletions().size();
        const FolderRemovalReport report = derovavuruv::RemoveInstallFolder(folder, &parking);
        running.reset();
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);

        EXPECT_TRUE(report.failures.empty()) << Describe(report);
        EXPECT_FALSE(Exists(install + L"\\Game\\bin\\data.pak"));
        EXPECT_FALSE(Exists(install + L"\\Other"));
        EXPECT_TRUE(PendingDeletionsIn(install).empty()) << "nothing is scheduled where a user could change the path";
        if (c.shareDelete) {
            // Deleted at once where deletion is POSIX-style; elsewhere (Wine) the file keeps its name until
            // its holder lets go, and its folder waits for the restart in the parking folder.
            EXPECT_FALSE(Exists(install)) << Describe(report);
            EXPECT_TRUE(report.leftInUse.empty()) << Describe(report);
            for (const derovavuruv::RemovalFailure& waiting : report.scheduledForRestart) {
                EXPECT_EQ(waiting.path, Long(install + L"\\Game\\bin"));
                EXPECT_EQ(waiting.movedTo.compare(0, Long(dir / L"Parking").size(), Long(dir / L"Parking")), 0);
            }
        } else if (c.running && c.parking && c.atRestart == AtRestart::Deletes) {
            EXPECT_FALSE(Exists(install)) << Describe(report);
            ASSERT_EQ(report.scheduledForRestart.size(), 1u) << Describe(report);
            EXPECT_EQ(report.scheduledForRestart[0].path, Long(inUse));
            const std::wstring movedTo = report.scheduledForRestart[0].movedTo;
            EXPECT_EQ(movedTo.compare(0, Long(dir / L"Parking").size(), Long(dir / L"Parking")), 0);
            EXPECT_TRUE(ExistsAt(movedTo));
            EXPECT_EQ(PendingDeletionsIn(dir / L"Parking"),
                      (std::vector<std::wstring>{movedTo, Long(dir / L"Parking")}));
            EXPECT_TRUE(report.leftInUse.empty());
        } else {
            EXPECT_TRUE(Exists(inUse));
            EXPECT_TRUE(report.scheduledForRestart.empty()) << Describe(report);
            EXPECT_EQ(PendingDeletions().size(), pendingBefore) << "nothing may be left to the restart";
            ASSERT_EQ(report.leftInUse.size(), 1u) << Describe(report);
            EXPECT_EQ(report.leftInUse[0].path, Long(inUse));
            EXPECT_EQ(report.leftInUse[0].status.error,
                      static_cast<DWORD>(c.running ? ERROR_USER_MAPPED_FILE : ERROR_SHARING_VIOLATION));
        }
    }
}

// Finding and holding the parking folder is work for entries in use only: a removal that meets none never
// opens it, and one that meets several opens it once, even when it cannot be had.
TEST(FolderRemoval, TheParkingFolderIsOpenedOnlyForTheFirstEntryInUse)
{
    static int opens = 0;
    const derovavuruv::LazyParkingFolder::Opener countOpens = []() -> std::unique_ptr<derovavuruv::ParkingFolder> {
        ++opens;
        return nullptr;
    };
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "two programs running" : "nothing in use");
        opens = 0;
        ScratchFolder dir(L"parking-on-demand");
        const std::wstring install = dir / L"Brisklane";
        ASSERT_TRUE(MakeInstall(install, {L"\\Game"}, {L"\\Game\\data.pak"}));
        std::vector<std::unique_ptr<RunningCopy>> programs;
        for (const wchar_t* name : {L"\\Game\\a.exe", L"\\Game\\b.exe"}) {
            if (running) {
                programs.push_back(std::make_unique<RunningCopy>(install + name));
                ASSERT_TRUE(programs.back()->IsUp());
            } else {
                ASSERT_TRUE(MakeFile(install + name));
            }
        }

        InstallFolder folder = InstallFolder::Open(install, derovavuruv::GatherProtectedFolders());
        derovavuruv::LazyParkingFolder parking(countOpens);
        const FolderRemovalReport report = derovavuruv::RemoveInstallFolder(folder, &parking);
        programs.clear();

        EXPECT_EQ(opens, running ? 1 : 0);
        EXPECT_FALSE(Exists(install + L"\\Game\\data.pak"));
        EXPECT_EQ(report.leftInUse.size(), running ? 2u : 0u) << Describe(report);
        EXPECT_EQ(report.RemovedEverything(), !running) << Describe(report);
    }
}

TEST(FolderRemoval, AFileTheSystemRefusesIsAFailureNotAnEntryInUse)
{
    ScratchFolder dir(L"refused");
    const std::wstring install = dir / L"Brisklane";
    ASSERT_TRUE(MakeInstall(install, {L"\\Game"}, {L"\\Game\\locked.dat", L"\\Game\\free.dat"}));
    // Nobody may delete it; a restart would change nothing about that.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(D;;SD;;;WD)(A;;FA;;;WD)", SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    ASSERT_TRUE(SetFileSecurityW((install + L"\\Game\\locked.dat").c_str(), DACL_SECURITY_INFORMATION, descriptor));
    LocalFree(descriptor);
    HANDLE probe
        = CreateFileW((install + L"\\Game\\locked.dat").c_str(), DELETE, 7, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "this system keeps no access list that refuses deletion (Wine)";
    }
    const FolderRemovalReport report = Remove(install);
    EXPECT_TRUE(FailedWith(report, ERROR_ACCESS_DENIED)) << Describe(report);
    EXPECT_TRUE(report.scheduledForRestart.empty() && report.leftInUse.empty()) << Describe(report);
    EXPECT_FALSE(Exists(install + L"\\Game\\free.dat"));
}

// The removal leaves the waiting caller's executable and its folders held for a stage of their own, which the
// run starts once the rest is settled. Let go, it moves out while it runs, also into a folder where nothing may
// be left to the restart, and goes once it has ended; left, it and its folders stay for a second run.
TEST(FolderRemoval, TheWaitingCallersExecutableWaitsForItsOwnStage)
{
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "left for a second run");
        ScratchFolder dir(L"caller-moves");
        const std::wstring install = dir / L"Brisklane";
        ASSERT_TRUE(MakeInstall(install, {L"\\Tools", L"\\Tools\\bin", L"\\Game"},
                                {L"\\Tools\\bin\\helper.dll", L"\\Game\\game.exe"}));
        const std::wstring caller = install + L"\\Tools\\bin\\Uninstall.exe";
        RunningCopy running(caller);
        ASSERT_TRUE(running.IsUp());
        ASSERT_TRUE(MakeFolder(dir / L"Parking"));
        derovavuruv::LazyParkingFolder parking(derovavuruv::ParkingFolder::Open(
            Long(dir / L"Parking"), derovavuruv::ParkingFolder::AtRestart::DeletesNothing));
        ASSERT_TRUE(parking.Get());

        InstallFolder folder = InstallFolder::Open(install, derovavuruv::GatherProtectedFolders());
        derovavuruv::KeptForLast last;
        last.realPath = Long(caller);
        FolderRemovalReport report = derovavuruv::RemoveInstallFolder(folder, &parking, &last);
        // Everything else is settled while the caller still runs: its outcome is known before it is told.
        ASSERT_TRUE(last.Waiting());
        EXPECT_TRUE(Exists(caller));
        EXPECT_FALSE(Exists(install + L"\\Game"));
        EXPECT_FALSE(Exists(install + L"\\Tools\\bin\\helper.dll"));
        EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
        // Its folders are still held: none can be renamed away.
        EXPECT_FALSE(MoveFileW((install + L"\\Tools").c_str(), (dir / L"Tools-away").c_str()));

        if (!letGo) {
            last.Leave();
            EXPECT_TRUE(last.leftInPlace);
            EXPECT_TRUE(Exists(caller));
            EXPECT_FALSE(last.moved.IsValid());
            EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
            continue;
        }
        last.Remove(&parking, report);
        EXPECT_FALSE(last.Waiting());
        EXPECT_FALSE(Exists(install));
        EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
        ASSERT_TRUE(last.moved.IsValid());
        EXPECT_TRUE(ExistsAt(last.movedTo));
        running.End();
        FolderRemovalReport after;
        last.AfterCaller(true, &parking, after);
        EXPECT_FALSE(last.moved.IsValid());
        EXPECT_FALSE(ExistsAt(last.movedTo));
        EXPECT_EQ(after.filesRemoved, 1u);
        EXPECT_TRUE(after.RemovedEverything()) << Describe(after);
        EXPECT_TRUE(PendingDeletionsIn(dir / L"Parking").empty());
    }
}

// Where the caller's executable cannot leave the install folder (here: no parking folder at all; on another
// volume than the parking folder alike), it is held through the handle that deletes it, with its folders, and
// the rest is settled as if it had gone: once the caller has ended it goes, and the install folder after it.
// A caller that does not end leaves it settled like any file in use, its folders with it; without a waiting
// caller nothing holds it back, and it is settled so at once.
TEST(FolderRemoval, TheWaitingCallersExecutableThatCannotMoveIsHeldUntilTheCallerEnds)
{
    enum class Caller { Ends, DoesNotEnd, DoesNotWait };
    for (const Caller how : {Caller::Ends, Caller::DoesNotEnd, Caller::DoesNotWait}) {
        SCOPED_TRACE(how == Caller::Ends             ? "the caller ends"
                         : how == Caller::DoesNotEnd ? "it does not end"
                                                     : "none waits");
        ScratchFolder dir(L"caller-held");
        const std::wstring install = dir / L"Brisklane";
        ASSERT_TRUE(MakeInstall(install, {L"\\Tools", L"\\Game"}, {L"\\Tools\\helper.dll", L"\\Game\\game.exe"}));
        const std::wstring caller = install + L"\\Tools\\Uninstall.exe";
        RunningCopy running(caller);
        ASSERT_TRUE(running.IsUp());
        derovavuruv::LazyParkingFolder noParking(std::unique_ptr<derovavuruv::ParkingFolder>{});

        InstallFolder folder = InstallFolder::Open(install, derovavuruv::GatherProtectedFolders());
        derovavuruv::KeptForLast last;
        last.realPath = Long(caller);
        last.callerWaits = how != Caller::DoesNotWait;
        FolderRemovalReport report = derovavuruv::RemoveInstallFolder(folder, &noParking, &last);
        last.Remove(&noParking, report);
        EXPECT_FALSE(last.moved.IsValid());
        EXPECT_TRUE(Exists(caller));
        EXPECT_FALSE(Exists(install + L"\\Game"));
        if (how == Caller::DoesNotWait) {
            EXPECT_FALSE(last.HeldInPlace());
            ASSERT_EQ(report.leftInUse.size() + report.scheduledForRestart.size(), 1u) << Describe(report);
            continue;
        }
        ASSERT_TRUE(last.HeldInPlace());
        EXPECT_TRUE(report.RemovedEverything()) << Describe(report);
        // Held with its folders: none can be renamed away meanwhile.
        EXPECT_FALSE(MoveFileW((install + L"\\Tools").c_str(), (dir / L"Tools-away").c_str()));

        if (how == Caller::Ends)
            running.End();
        FolderRemovalReport after;
        last.AfterCaller(how == Caller::Ends, &noParking, after);
        EXPECT_FALSE(last.HeldInPlace());
        if (how == Caller::Ends) {
            EXPECT_FALSE(Exists(install));
            EXPECT_EQ(after.filesRemoved, 1u);
            EXPECT_EQ(after.foldersRemoved, 2u);
            EXPECT_TRUE(after.RemovedEverything()) << Describe(after);
        } else {
            EXPECT_TRUE(Exists(caller));
            EXPECT_FALSE(after.NothingLeft() && after.scheduledForRestart.empty()) << Describe(after);
            EXPECT_EQ(after.foldersRemoved, 0u);
        }
    }
}

}  // namespace
