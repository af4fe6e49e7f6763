// Relocation against the real file system, registry and processes of the bench's prefix. The probe relocates
// with the product's own code and, started as the copy, writes down its command line, working directory and
// the folder of the uninstaller that started it.
// Links cannot be made from a Windows program under Wine; seed.sh makes them from outside, below
// C:\relocation-seeds, before this executable starts.
#include "app/portable/command_line.h"
#include "app/portable/relocation_paths.h"
#include "app/private_folder.h"
#include "app/relocation.h"
#include "app/single_uninstall.h"
#include "engine/engine_test_support.h"
#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_folder.h"
#include "platform/process_image.h"
#include "engine/portable/product_key.h"
#include "platform/portable/path_text.h"
#include "platform/real_path.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <string>
#include <vector>

namespace {

using derovavuruv::kProductKey;

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Narrow(const std::wstring& wide)
{
    std::string out;
    for (wchar_t c : wide)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

// Not engine_test::Exists: the private folder's path holds a doubled backslash, which only the
// normalising (non-\\?\\) form of the path accepts.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Where the system says a path really leads, links followed.
std::wstring RealPath(const std::wstring& path)
{
    ScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle.IsValid() ? derovavuruv::FinalPathOf(handle.Get()) : std::wstring();
}

// Runs a program of C:\bench with TEMP and TMP pointing at a test folder; returns its exit code and how
// long it took.
struct ProgramRun {
    DWORD exitCode = 0xFFFFFFFF;
    double seconds = 0;
};

ProgramRun RunWithTemp(const std::wstring& program, const std::wstring& tempPath, const std::wstring& report,
                       const std::wstring& arguments = L"")
{
    SetEnvironmentVariableW(L"TEMP", tempPath.c_str());
    SetEnvironmentVariableW(L"TMP", tempPath.c_str());
    SetEnvironmentVariableW(L"PROBE_REPORT", report.c_str());
    std::wstring commandLine = L"\"C:\\bench\\" + program + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ProgramRun run;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\bench", &startup,
                        &process))
        return run;
    WaitForSingleObject(process.hProcess, 60000);
    QueryPerformanceCounter(&end);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    run.seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    return run;
}

bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (condition())
            return true;
        Sleep(50);
    }
    return condition();
}

bool WaitForFile(const std::wstring& path, DWORD milliseconds)
{
    return WaitFor([&] { return Exists(path); }, milliseconds);
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH];
    DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
    return derovavuruv::WithoutTrailingSeparators(std::wstring(buffer, n));
}

// The deletions and renames the system carries out at the next restart, in order: source, then target
// (empty for a deletion).
std::vector<std::wstring> PendingRenames()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                      &key)
        != ERROR_SUCCESS)
        return {};
    DWORD size = 0;
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size);
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1);
    const LONG read = RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    std::vector<std::wstring> strings;
    if (read != ERROR_SUCCESS)
        return strings;
    // Each string ends in a NUL; an empty target is an empty string; the list ends in one more NUL.
    const size_t count = size / sizeof(wchar_t);
    for (size_t at = 0; at < count && !(data[at] == L'\0' && at + 1 == count);) {
        std::wstring text(data.data() + at);
        at += text.size() + 1;
        strings.push_back(text);
    }
    return strings;
}

bool ScheduledForDeletion(const std::wstring& ntPath)
{
    const std::vector<std::wstring> pending = PendingRenames();
    for (size_t i = 0; i + 1 < pending.size(); i += 2) {
        if (SameText(pending[i], ntPath) && pending[i + 1].empty())
            return true;
    }
    return false;
}

bool MentionsFolder(const std::wstring& folder)
{
    const std::wstring prefix = L"\\??\\" + folder;
    for (const std::wstring& text : PendingRenames()) {
        if (text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix))
            return true;
    }
    return false;
}

const wchar_t kSeeds[] = L"C:\\relocation-seeds";
const wchar_t kReport[] = L"C:\\reloc\\report.txt";

// The folder the started copy ran from, as its report's command line names it ("<folder>\~un.bin" -runbin).
std::wstring ReportedCopyFolder()
{
    const std::string bytes = ReadBytes(kReport);
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    const size_t end = text.find(L"\\~un.bin\"");
    return text.size() > 1 && text[0] == L'"' && end != std::wstring::npos ? text.substr(1, end - 1) : std::wstring();
}

// The probe's report, line by line: its command line, its working folder, the started uninstaller's folder as
// judged at the copy's start, and as the removal's check finds it.
std::vector<std::wstring> ReportLines()
{
    const std::string bytes = ReadBytes(kReport);
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    std::vector<std::wstring> lines;
    for (size_t at = 0; !text.empty() && at <= text.size();) {
        const size_t end = std::min(text.find(L'\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A private folder's name in temp: "<temp>\<key>-" and 32 hexadecimal digits.
void ExpectFreshName(const std::wstring& temp, const std::wstring& folder)
{
    const std::wstring prefix = derovavuruv::WithoutTrailingSeparators(temp) + L"\\" + kProductKey + L"-";
    EXPECT_TRUE(folder.size() == prefix.size() + 32 && SameText(folder.substr(0, prefix.size()), prefix))
        << Narrow(folder);
    EXPECT_EQ(folder.find_first_not_of(L"0123456789abcdef", prefix.size()), std::wstring::npos) << Narrow(folder);
}

// ... holding the copy.
void ExpectFreshFolderIn(const std::wstring& temp, const std::wstring& folder, const std::string& expectedCopyBytes)
{
    ExpectFreshName(temp, folder);
    EXPECT_EQ(ReadBytes(derovavuruv::CopyPath(folder)), expectedCopyBytes);
}

const std::string& ProbeBytes()
{
    static const std::string bytes = ReadBytes(L"C:\\bench\\relocation_probe.exe");
    return bytes;
}

class Relocation : public testing::Test {
protected:
    void SetUp() override
    {
        engine_test::RemoveTree(L"C:\\reloc");
        CreateDirectoryW(L"C:\\reloc", nullptr);
        DeleteFileW(kReport);
    }
    void TearDown() override { Sleep(200); }

    // The temporary path with its trailing backslash, as GetTempPathW gives it back.
    std::wstring MakeTemp(const std::wstring& name)
    {
        const std::wstring temp = L"C:\\reloc\\" + name;
        CreateDirectoryW(temp.c_str(), nullptr);
        return temp + L"\\";
    }
    // The name a private folder had before it was drawn at random: anyone could make it first.
    static std::wstring PredictableFolder(const std::wstring& temp) { return temp + kProductKey; }
    // The places as the program finds them, TEMP and TMP set for this process.
    static std::vector<derovavuruv::PrivatePlace> PlacesWithTemp(const std::wstring& temp)
    {
        SetEnvironmentVariableW(L"TEMP", temp.c_str());
        SetEnvironmentVariableW(L"TMP", temp.c_str());
        return derovavuruv::PrivatePlaces();
    }
};

TEST_F(Relocation, TheProductCopiesItselfByteForByteIntoAFreshFolder)
{
    const std::wstring temp = MakeTemp(L"product");
    const ProgramRun run = RunWithTemp(L"DeRovavuruv.exe", temp, L"C:\\reloc\\unused.txt");
    EXPECT_NE(run.exitCode, 0xFFFFFFFFu);
    std::vector<std::wstring> made = engine_test::EnumerationOrder(L"C:\\reloc\\product");
    ASSERT_EQ(made.size(), 1u);
    ExpectFreshFolderIn(temp, temp + made[0], ReadBytes(L"C:\\bench\\DeRovavuruv.exe"));
}

// Wine keeps no access list that shuts users out of C:\Windows\Temp, so here every copy runs from the user's
// temporary folder, where nothing may be left to the restart.
TEST_F(Relocation, StartsTheCopyQuotedInAFolderMadeForEachRunAndOutsideTheSafePlaceSchedulesNothing)
{
    for (const wchar_t* name : {L"plain", L"with spaces in it"}) {
        SCOPED_TRACE(Narrow(name));
        const std::wstring temp = MakeTemp(name);
        std::wstring first;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            DeleteFileW(kReport);
            EXPECT_EQ(RunWithTemp(L"relocation_probe.exe", temp, kReport).exitCode, 0u);
            ASSERT_TRUE(WaitForFile(kReport, 20000)) << "the copy was not started";
            const std::wstring folder = ReportedCopyFolder();
            ExpectFreshFolderIn(temp, folder, ProbeBytes());
            const std::vector<std::wstring> lines = ReportLines();
            ASSERT_EQ(lines.size(), 4u);
            // The run switch, then the handle on the started uninstaller's own file, which nobody else inherits.
            const std::wstring expected = L"\"" + derovavuruv::CopyPath(folder) + L"\" -runbin -starter:";
            EXPECT_EQ(Narrow(lines[0].substr(0, expected.size())), Narrow(expected));
            EXPECT_NE(derovavuruv::StarterHandleValue(lines[0]), 0u);
            // The copy's working directory is its own folder, not the one it was started from.
            EXPECT_EQ(Narrow(FullPath(lines[1])), Narrow(FullPath(folder)));
            EXPECT_TRUE(SameText(lines[2], L"\\\\?\\C:\\bench")) << Narrow(lines[2]);
            EXPECT_TRUE(SameText(lines[3], lines[2])) << Narrow(lines[3]);
            // The probe reports only after it has scheduled what it would.
            EXPECT_FALSE(MentionsFolder(L"C:\\reloc")) << "something was left to the restart";
            if (run == 1)
                first = folder;
            else
                EXPECT_FALSE(SameText(folder, first)) << "the second run used the first one's folder";
        }
    }
}

// What a user made at the name the private folder had before, or holds there, is never opened, used, secured or
// removed: the copy runs from a folder of its own beside it, and what stood there stays as it was.
TEST_F(Relocation, WhatStandsAtThePredictableNameIsNeverUsedOrTouched)
{
    struct Case {
        const char* name;
        std::function<void(const std::wstring& temp)> make;
        bool holdFolder;  // the folder made is also held open without any sharing
    };
    const Case cases[] = {
        {"a folder with an old read-only copy",
         [](const std::wstring& temp) {
             CreateDirectoryW(PredictableFolder(temp).c_str(), nullptr);
             WriteBytes(PredictableFolder(temp) + L"\\keep.txt", "kept");
             WriteBytes(derovavuruv::CopyPath(PredictableFolder(temp)), "an old copy");
             SetFileAttributesW(derovavuruv::CopyPath(PredictableFolder(temp)).c_str(), FILE_ATTRIBUTE_READONLY);
         },
         false},
        {"a folder held open",
         [](const std::wstring& temp) {
             CreateDirectoryW(PredictableFolder(temp).c_str(), nullptr);
             WriteBytes(PredictableFolder(temp) + L"\\keep.txt", "kept");
         },
         true},
        {"a file", [](const std::wstring& temp) { WriteBytes(PredictableFolder(temp), "precious"); }, false},
        {"a hard link to a file elsewhere",
         [](const std::wstring& temp) {
             WriteBytes(temp + L"victim", "precious");
             CreateHardLinkW(PredictableFolder(temp).c_str(), (temp + L"victim").c_str(), nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring temp = MakeTemp(L"taken");
        c.make(temp);
        const std::vector<std::wstring> before = engine_test::EnumerationOrder(PredictableFolder(temp));
        const std::string bytesBefore = ReadBytes(PredictableFolder(temp));
        const DWORD attributesBefore = GetFileAttributesW(PredictableFolder(temp).c_str());
        ASSERT_NE(attributesBefore, INVALID_FILE_ATTRIBUTES);
        ScopedHandle held;
        if (c.holdFolder) {
            held = ScopedHandle(CreateFileW(PredictableFolder(temp).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            ASSERT_TRUE(held.IsValid());
        }
        DeleteFileW(kReport);
        EXPECT_EQ(RunWithTemp(L"relocation_probe.exe", temp, kReport).exitCode, 0u);
        ASSERT_TRUE(WaitForFile(kReport, 20000));
        ExpectFreshFolderIn(temp, ReportedCopyFolder(), ProbeBytes());
        held.Close();
        EXPECT_EQ(GetFileAttributesW(PredictableFolder(temp).c_str()), attributesBefore);
        EXPECT_EQ(engine_test::EnumerationOrder(PredictableFolder(temp)), before);
        EXPECT_EQ(ReadBytes(PredictableFolder(temp)), bytesBefore);
        if (attributesBefore & FILE_ATTRIBUTE_DIRECTORY) {
            EXPECT_EQ(ReadBytes(PredictableFolder(temp) + L"\\keep.txt"), "kept");
        }
        engine_test::RemoveTree(L"C:\\reloc\\taken");
    }
}

TEST_F(Relocation, LinksAtThePredictableNameOrInPlaceOfAnOldCopyNeverReachTheirTargets)
{
    const std::wstring seeds = kSeeds;
    const std::wstring key = kProductKey;
    struct Case {
        const char* name;
        std::wstring temp;
        std::wstring link;
        std::wstring target;
        std::wstring precious;  // the target itself, or for a folder the file in it
    };
    const std::wstring victims = seeds + L"\\victims\\";
    const Case cases[] = {
        {"folder link", seeds + L"\\folder-link\\", seeds + L"\\folder-link\\" + key, victims + L"folder",
         victims + L"folder\\precious.txt"},
        {"file link", seeds + L"\\file-link\\", seeds + L"\\file-link\\" + key, victims + L"file.txt",
         victims + L"file.txt"},
        {"file link in place of the copy", seeds + L"\\copy-link\\", seeds + L"\\copy-link\\" + key + L"\\~un.bin",
         victims + L"copy.txt", victims + L"copy.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring realTarget = RealPath(c.target);
        if (realTarget.empty() || !SameText(RealPath(c.link), realTarget))
            GTEST_SKIP() << "the links are made from outside by seed.sh, which ctest runs through winebench";
        DeleteFileW(kReport);
        EXPECT_EQ(RunWithTemp(L"relocation_probe.exe", c.temp, kReport).exitCode, 0u);
        ASSERT_TRUE(WaitForFile(kReport, 20000));
        ExpectFreshFolderIn(c.temp, ReportedCopyFolder(), ProbeBytes());
        EXPECT_TRUE(SameText(RealPath(c.link), realTarget)) << "the link must still lead to its target";
        EXPECT_EQ(ReadBytes(c.precious), "precious");
        EXPECT_FALSE(Exists(c.target + L"\\~un.bin")) << "nothing may be copied into a folder target";
    }
}

TEST_F(Relocation, ATemporaryFolderNotOnALocalFixedVolumeEndsRelocationWithNothingChanged)
{
    // R: is made a network drive by seed.sh.
    if (GetDriveTypeW(L"R:\\") != DRIVE_REMOTE)
        GTEST_SKIP() << "the network drive R: is made from outside by seed.sh, which ctest runs through winebench";
    const std::wstring temp = L"R:\\temp\\";
    ASSERT_TRUE(Exists(temp));
    const ProgramRun run = RunWithTemp(L"relocation_probe.exe", temp, kReport);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_FALSE(WaitForFile(kReport, 1000)) << "nothing may be started";
    EXPECT_EQ(engine_test::EnumerationOrder(L"R:\\temp"), std::vector<std::wstring>{L"keep.txt"});
    EXPECT_EQ(ReadBytes(L"R:\\temp\\keep.txt"), "kept");
}

TEST_F(Relocation, ARedirectedTempFolderIsFollowedToWhereItReallyIs)
{
    const std::wstring temp = std::wstring(kSeeds) + L"\\redirected-temp\\";
    const std::wstring real = std::wstring(kSeeds) + L"\\real-temp";
    if (!SameText(RealPath(temp), RealPath(real)) || RealPath(real).empty())
        GTEST_SKIP() << "the link is made from outside by seed.sh, which ctest runs through winebench";
    EXPECT_EQ(RunWithTemp(L"relocation_probe.exe", temp, kReport).exitCode, 0u);
    ASSERT_TRUE(WaitForFile(kReport, 20000));
    const std::wstring folder = ReportedCopyFolder();
    ExpectFreshFolderIn(temp, folder, ProbeBytes());
    ExpectFreshFolderIn(real, RealPath(folder).substr(4), ProbeBytes());
}

TEST_F(Relocation, OnlyTheUsersTemporaryFolderIsAPlaceHereAndItIsNotSafe)
{
    const std::wstring temp = MakeTemp(L"places");
    const std::vector<derovavuruv::PrivatePlace> places = PlacesWithTemp(temp);
    ASSERT_EQ(places.size(), 1u) << "C:\\Windows\\Temp must not be taken for safe where access lists are not kept";
    EXPECT_EQ(places[0].location.folder, L"C:\\reloc\\places");
    EXPECT_TRUE(SameText(places[0].location.realFolder, L"\\\\?\\C:\\reloc\\places"));
    EXPECT_FALSE(places[0].safe);
}

TEST_F(Relocation, TheMadeFolderIsNewHeldAndCarriesTheSecurityFromItsFirstMoment)
{
    const std::wstring temp = MakeTemp(L"made");
    const std::vector<derovavuruv::PrivatePlace> places = PlacesWithTemp(temp);
    ASSERT_FALSE(places.empty());
    const derovavuruv::PrivatePlace place = places.back();
    derovavuruv::PrivateLocation made;
    ScopedHandle folder = derovavuruv::MakePrivateFolder(place, made);
    ASSERT_TRUE(folder.IsValid());
    ExpectFreshName(temp, made.folder);
    EXPECT_TRUE(SameText(made.realFolder, L"\\\\?\\" + made.folder));
    EXPECT_TRUE(engine_test::EnumerationOrder(made.folder).empty());

    const std::wstring away = L"C:\\reloc\\made\\away";
    EXPECT_FALSE(MoveFileW(made.folder.c_str(), away.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(RemoveDirectoryW(made.folder.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(folder.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const bool kept = (control & SE_DACL_PROTECTED) && owner && IsWellKnownSid(owner, WinBuiltinAdministratorsSid)
        && dacl && dacl->AceCount == 2;
    LocalFree(descriptor);
    // Nothing else stood in the way: once the handle is gone, the same rename goes through.
    folder.Close();
    EXPECT_TRUE(MoveFileW(made.folder.c_str(), away.c_str()));
    // Wine keeps a file's security descriptor only where it stores one in extended attributes; elsewhere it
    // reports one made up from the Unix permissions, and only real Windows can show the owner and list given.
    if (!kept)
        GTEST_SKIP() << "this Wine prefix does not keep file security descriptors";
}

TEST_F(Relocation, TheHeldCopyCanBeNeitherRewrittenRenamedNorDeleted)
{
    const std::vector<derovavuruv::PrivatePlace> places = PlacesWithTemp(MakeTemp(L"copy"));
    ASSERT_FALSE(places.empty());
    const derovavuruv::PrivatePlace place = places.back();
    derovavuruv::PrivateLocation made;
    ScopedHandle folder = derovavuruv::MakePrivateFolder(place, made);
    ASSERT_TRUE(folder.IsValid());
    const derovavuruv::Opened ownImage = derovavuruv::OpenOwnRunningImage();
    ASSERT_TRUE(ownImage.status.Ok());
    ScopedHandle copy = derovavuruv::WriteHeldCopy(made, ownImage.handle.Get());
    ASSERT_TRUE(copy.IsValid());
    const std::wstring copyPath = derovavuruv::CopyPath(made.folder);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(ReadBytes(copyPath), ReadBytes(self));

    ScopedHandle writer(CreateFileW(copyPath.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    EXPECT_FALSE(writer.IsValid());
    EXPECT_FALSE(MoveFileW(copyPath.c_str(), (made.folder + L"\\other").c_str()));
    EXPECT_FALSE(DeleteFileW(copyPath.c_str()));
    // A second copy into the same folder is refused: the name is taken, and nothing is ever written over.
    EXPECT_FALSE(derovavuruv::WriteHeldCopy(made, ownImage.handle.Get()).IsValid());
    EXPECT_EQ(ReadBytes(copyPath), ReadBytes(self));
    copy.Close();
    EXPECT_TRUE(DeleteFileW(copyPath.c_str())) << "nothing but the held handle stood in the way";
}

TEST_F(Relocation, AStartedImageOtherThanTheHeldCopyIsEndedBeforeItRuns)
{
    const std::wstring folder = L"C:\\reloc\\identity";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copyPath = folder + L"\\~un.bin";
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\relocation_probe.exe", copyPath.c_str(), FALSE));
    SetEnvironmentVariableW(L"PROBE_REPORT", kReport);
    const DWORD readShared = FILE_SHARE_READ;
    const derovavuruv::Opened ownImage = derovavuruv::OpenOwnRunningImage();
    ASSERT_TRUE(ownImage.status.Ok());

    // The same bytes under another name are another file: the check is the file, not its content.
    {
        ScopedHandle other
            = derovavuruv::OpenEntry({nullptr, L"C:\\bench\\relocation_probe.exe", FILE_READ_DATA, readShared}).handle;
        ASSERT_TRUE(other.IsValid());
        EXPECT_FALSE(
            derovavuruv::StartHeldCopy(copyPath, folder, other.Get(), {ownImage.handle.Get(), {}, {}}).IsValid());
        EXPECT_FALSE(WaitForFile(kReport, 2000)) << "the wrong image ran";
    }
    ScopedHandle held = derovavuruv::OpenEntry({nullptr, copyPath, FILE_READ_DATA, readShared}).handle;
    ASSERT_TRUE(held.IsValid());
    ScopedHandle process = derovavuruv::StartHeldCopy(copyPath, folder, held.Get(), {ownImage.handle.Get(), {}, {}});
    ASSERT_TRUE(process.IsValid());
    EXPECT_EQ(WaitForSingleObject(process.Get(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 1;
    GetExitCodeProcess(process.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(Exists(kReport));
}

TEST_F(Relocation, ARunSwitchFromAnywhereElseSchedulesNothing)
{
    // Even with a copy in a folder of the private folders' form, a program that is not that copy must not
    // schedule it.
    const std::wstring temp = MakeTemp(L"direct");
    const std::wstring folder = temp + kProductKey + L"-0123456789abcdef0123456789abcdef";
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\relocation_probe.exe", derovavuruv::CopyPath(folder).c_str(), FALSE));
    EXPECT_EQ(RunWithTemp(L"relocation_probe.exe", temp, kReport, L" -runbin").exitCode, 0u);
    ASSERT_TRUE(WaitForFile(kReport, 20000));
    EXPECT_FALSE(MentionsFolder(L"C:\\reloc\\direct"));
    EXPECT_FALSE(ScheduledForDeletion(L"\\??\\C:\\bench\\relocation_probe.exe"));
}

// Starts the probe as the copy directly, as anyone could, with starterArgument on its command line and, when
// given, inheriting one handle; the folder of the started uninstaller that it reports, at its start and at the
// removal's check.
std::pair<std::wstring, std::wstring> StartedFolderOfACopyStartedDirectly(const std::wstring& starterArgument,
                                                                          HANDLE inherited)
{
    DeleteFileW(kReport);
    SetEnvironmentVariableW(L"PROBE_REPORT", kReport);
    std::wstring commandLine = L"\"C:\\bench\\relocation_probe.exe\" -runbin" + starterArgument;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (inherited)
        SetHandleInformation(inherited, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, inherited != nullptr, 0, nullptr,
                                        L"C:\\bench", &startup, &process);
    if (inherited)
        SetHandleInformation(inherited, HANDLE_FLAG_INHERIT, 0);
    if (!started)
        return {L"(not started)", L""};
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    const std::vector<std::wstring> lines = ReportLines();
    if (lines.size() != 4)
        return {L"(no report)", L""};
    return {lines[2], lines[3]};
}

// Only what costs nothing is judged at the start; another program's bytes are refused at the check.
TEST_F(Relocation, ACopyKnowsTheStartedUninstallerOnlyFromAFileOfItsOwnBytesItWasHanded)
{
    CreateDirectoryW(L"C:\\reloc\\elsewhere", nullptr);
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\relocation_probe.exe", L"C:\\reloc\\elsewhere\\probe.exe", FALSE));
    auto open = [](const wchar_t* path, DWORD flags) {
        return ScopedHandle(CreateFileW(path, FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr));
    };
    const ScopedHandle sameBytes = open(L"C:\\reloc\\elsewhere\\probe.exe", 0);
    const ScopedHandle itsOwnImage = open(L"C:\\bench\\relocation_probe.exe", 0);
    const ScopedHandle otherProgram = open(L"C:\\bench\\sleeper.exe", 0);
    const ScopedHandle folder = open(L"C:\\reloc\\elsewhere", FILE_FLAG_BACKUP_SEMANTICS);
    const ScopedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    for (HANDLE handle : {sameBytes.Get(), itsOwnImage.Get(), otherProgram.Get(), folder.Get(), event.Get()})
        ASSERT_TRUE(handle != nullptr && handle != INVALID_HANDLE_VALUE);
    auto value = [](HANDLE handle) { return derovavuruv::StarterSwitch(reinterpret_cast<std::uintptr_t>(handle)); };

    const std::wstring elsewhere = L"\\\\?\\C:\\reloc\\elsewhere";
    struct Case {
        const char* what;
        std::wstring argument;
        HANDLE inherited;
        std::wstring atStart;
        std::wstring atCheck;
    };
    const Case cases[] = {
        {"a file of its own bytes, handed down", value(sameBytes.Get()), sameBytes.Get(), elsewhere, elsewhere},
        {"no handle told", L"", nullptr, L"", L""},
        {"a value that names nothing handed down", value(sameBytes.Get()), nullptr, L"", L""},
        {"a value that names nothing at all", L" -starter:FFFFFFF0", nullptr, L"", L""},
        {"another program's file", value(otherProgram.Get()), otherProgram.Get(), L"\\\\?\\C:\\bench", L""},
        {"the copy's own image", value(itsOwnImage.Get()), itsOwnImage.Get(), L"", L""},
        {"a folder", value(folder.Get()), folder.Get(), L"", L""},
        {"an event", value(event.Get()), event.Get(), L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [atStart, atCheck] = StartedFolderOfACopyStartedDirectly(c.argument, c.inherited);
        EXPECT_TRUE(SameText(atStart, c.atStart)) << Narrow(atStart);
        EXPECT_TRUE(SameText(atCheck, c.atCheck)) << Narrow(atCheck);
    }
}

TEST_F(Relocation, TheFolderSecurityMakesAdministratorsOwnerAndLetsInOnlyAdministratorsAndSystem)
{
    derovavuruv::PrivateFolderSecurity security;
    ASSERT_TRUE(security.IsValid());
    PSECURITY_DESCRIPTOR descriptor = security.Descriptor();
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "nothing may be inherited from the place";
    PSID owner = nullptr;
    BOOL ownerDefaulted = TRUE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted));
    EXPECT_TRUE(owner && IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
    EXPECT_FALSE(ownerDefaulted);
    PACL acl = nullptr;
    BOOL present = FALSE;
    BOOL aclDefaulted = TRUE;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &aclDefaulted));
    ASSERT_TRUE(present && acl && IsValidAcl(acl));
    ASSERT_EQ(acl->AceCount, 2);
    const WELL_KNOWN_SID_TYPE trustees[] = {WinBuiltinAdministratorsSid, WinLocalSystemSid};
    for (DWORD i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        void* raw = nullptr;
        ASSERT_TRUE(GetAce(acl, i, &raw));
        auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_EQ(ace->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        EXPECT_EQ(ace->Mask, static_cast<DWORD>(FILE_ALL_ACCESS));
        EXPECT_TRUE(IsWellKnownSid(&ace->SidStart, trustees[i]));
    }
}

using Claim = derovavuruv::SingleUninstall::Claim;
// A key of the test's own: the product that an earlier test started may still run, holding the product's names.
const wchar_t kTestKey[] = L"{5E0C1A7B-0D4E-4F11-9C3A-6B2D8E7F9A01}";

struct Claims {
    Claim first = Claim::Failed;
    Claim meanwhile = Claim::Failed;
    Claim copy = Claim::Failed;
};

// A first process's claim, another uninstaller's while it holds it, then a copy's; each on a thread of its own,
// since a mutex belongs to the thread that took it.
Claims ClaimInTurn()
{
    Claims claims;
    std::thread([&] {
        derovavuruv::SingleUninstall single(kTestKey);
        claims.first = single.TakeAsFirstProcess();
        std::thread([&] { claims.meanwhile = derovavuruv::SingleUninstall(kTestKey).TakeAsFirstProcess(); }).join();
    }).join();
    std::thread([&] { claims.copy = derovavuruv::SingleUninstall(kTestKey).TakeAsCopy(0); }).join();
    return claims;
}

TEST(SingleUninstall, NamesSquattedByAnyoneButAdministratorsNeverMakeAnUninstallWaitAsBusy)
{
    const Claims fair = ClaimInTurn();
    EXPECT_EQ(fair.first, Claim::Taken);
    EXPECT_EQ(fair.meanwhile, Claim::Busy);
    EXPECT_EQ(fair.copy, Claim::Taken);

    // What any user could make first: the global names, owned by the user as a user's objects are (the test runs
    // as an administrator, whose objects Administrators would own) and open to all, held as long as they like.
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    BYTE userBuffer[256];
    DWORD size = sizeof(userBuffer);
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, userBuffer, size, &size));
    CloseHandle(token);
    SECURITY_DESCRIPTOR usersOwn{};
    InitializeSecurityDescriptor(&usersOwn, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorOwner(&usersOwn, reinterpret_cast<TOKEN_USER*>(userBuffer)->User.Sid, FALSE);
    SetSecurityDescriptorDacl(&usersOwn, TRUE, nullptr, FALSE);
    SECURITY_ATTRIBUTES squatter{sizeof(squatter), &usersOwn, FALSE};
    const std::wstring key = kTestKey;
    ScopedHandle squattedFirst(CreateMutexW(&squatter, TRUE, (L"Global\\" + key + L"-uninstaller").c_str()));
    ScopedHandle squattedCopies(CreateMutexW(&squatter, TRUE, (L"Global\\" + key + L"-removal").c_str()));
    ASSERT_TRUE(squattedFirst.IsValid() && squattedCopies.IsValid());
    const Claims squatted = ClaimInTurn();
    HANDLE boundary = CreateBoundaryDescriptorW(kTestKey, 0);
    if (boundary) {
        DeleteBoundaryDescriptor(boundary);
        // The private namespace is out of their reach.
        EXPECT_EQ(squatted.first, Claim::Taken);
        EXPECT_EQ(squatted.copy, Claim::Taken);
    } else {
        // No private namespaces here (Wine): the names are global, and a foreign holder of them is a failure to
        // report, never "another uninstall is running".
        EXPECT_EQ(squatted.first, Claim::Failed);
        EXPECT_EQ(squatted.copy, Claim::Failed);
    }
}

}  // namespace
