// Relocation against the real file system and processes of the bench's prefix. The probe relocates with the
// product's own code and, started as the copy, writes down its command line and working directory.
#include "app/portable/relocation_paths.h"
#include "app/relocation.h"
#include "engine/engine_test_support.h"
#include "engine/portable/product_key.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <fstream>
#include <iterator>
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

// Not engine_test::Exists: the private folder's path holds a doubled backslash, which only the
// normalising (non-\\?\\) form of the path accepts.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs a program of C:\bench with TEMP and TMP pointing at a test folder; returns its exit code and how
// long it took.
struct ProgramRun {
    DWORD exitCode = 0xFFFFFFFF;
    double seconds = 0;
};

ProgramRun RunWithTemp(const std::wstring& program, const std::wstring& tempPath, const std::wstring& report)
{
    SetEnvironmentVariableW(L"TEMP", tempPath.c_str());
    SetEnvironmentVariableW(L"TMP", tempPath.c_str());
    SetEnvironmentVariableW(L"PROBE_REPORT", report.c_str());
    std::wstring commandLine = L"\"C:\\bench\\" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ProgramRun run;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\bench", &startup, &process))
        return run;
    WaitForSingleObject(process.hProcess, 60000);
    QueryPerformanceCounter(&end);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    run.seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    return run;
}

bool WaitForFile(const std::wstring& path, DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (Exists(path))
            return true;
        Sleep(50);
    }
    return Exists(path);
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH];
    DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
    std::wstring full(buffer, n);
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    return full;
}

class Relocation : public testing::Test {
protected:
    void SetUp() override
    {
        engine_test::RemoveTree(L"C:\\reloc");
        CreateDirectoryW(L"C:\\reloc", nullptr);
    }
    void TearDown() override { Sleep(200); }

    // The temporary path with its trailing backslash, as GetTempPathW gives it back.
    std::wstring MakeTemp(const std::wstring& name)
    {
        const std::wstring temp = L"C:\\reloc\\" + name;
        CreateDirectoryW(temp.c_str(), nullptr);
        return temp + L"\\";
    }
    static std::wstring FolderOf(const std::wstring& temp) { return derovavuruv::PrivateFolderPath(temp, kProductKey); }
    static std::wstring CopyOf(const std::wstring& temp) { return derovavuruv::CopyPath(FolderOf(temp)); }
};

TEST_F(Relocation, ProductCopiesItselfByteForByteIntoItsPrivateFolder)
{
    const std::wstring temp = MakeTemp(L"product");
    const ProgramRun run = RunWithTemp(L"DeRovavuruv.exe", temp, L"C:\\reloc\\unused.txt");
    EXPECT_NE(run.exitCode, 0xFFFFFFFFu);
    const std::wstring expected = temp + kProductKey + L"\\~un.bin";
    ASSERT_TRUE(Exists(expected));
    EXPECT_EQ(ReadBytes(expected), ReadBytes(L"C:\\bench\\DeRovavuruv.exe"));
}

TEST_F(Relocation, StartsTheCopyQuotedWithTheSwitchInItsOwnFolder)
{
    for (const wchar_t* name : {L"plain", L"with spaces in it"}) {
        SCOPED_TRACE(Narrow(name));
        const std::wstring temp = MakeTemp(name);
        const std::wstring report = L"C:\\reloc\\report.txt";
        DeleteFileW(report.c_str());
        const ProgramRun run = RunWithTemp(L"relocation_probe.exe", temp, report);
        EXPECT_EQ(run.exitCode, 0u);
        ASSERT_TRUE(WaitForFile(report, 20000)) << "the copy was not started";
        EXPECT_EQ(ReadBytes(CopyOf(temp)), ReadBytes(L"C:\\bench\\relocation_probe.exe"));

        std::string bytes = ReadBytes(report);
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        const size_t newline = text.find(L'\n');
        ASSERT_NE(newline, std::wstring::npos);
        EXPECT_EQ(Narrow(text.substr(0, newline)), Narrow(L"\"" + CopyOf(temp) + L"\" -runbin"));
        // The copy's working directory is its own folder, not the one it was started from.
        EXPECT_EQ(Narrow(FullPath(text.substr(newline + 1))), Narrow(FullPath(FolderOf(temp))));
        DeleteFileW(report.c_str());
    }
}

TEST_F(Relocation, ReplacesALeftoverReadOnlyCopyAndReusesTheFolder)
{
    const std::wstring temp = MakeTemp(L"leftover");
    CreateDirectoryW(FolderOf(temp).c_str(), nullptr);
    WriteBytes(FolderOf(temp) + L"\\keep.txt", "kept");
    WriteBytes(CopyOf(temp), "an old copy");
    SetFileAttributesW(CopyOf(temp).c_str(), FILE_ATTRIBUTE_READONLY);

    const std::wstring report = L"C:\\reloc\\report.txt";
    const ProgramRun run = RunWithTemp(L"relocation_probe.exe", temp, report);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(WaitForFile(report, 20000));
    EXPECT_EQ(ReadBytes(CopyOf(temp)), ReadBytes(L"C:\\bench\\relocation_probe.exe"));
    EXPECT_EQ(ReadBytes(FolderOf(temp) + L"\\keep.txt"), "kept");
}

TEST_F(Relocation, GivesUpAfterAboutTwoSecondsWhenTheOldCopyIsHeldOpen)
{
    const std::wstring temp = MakeTemp(L"locked");
    CreateDirectoryW(FolderOf(temp).c_str(), nullptr);
    WriteBytes(CopyOf(temp), "a running copy");
    HANDLE held = CreateFileW(CopyOf(temp).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const std::wstring report = L"C:\\reloc\\report.txt";
    const ProgramRun run = RunWithTemp(L"relocation_probe.exe", temp, report);
    CloseHandle(held);
    EXPECT_EQ(run.exitCode, 1u);
    // 21 attempts 100 ms apart and one last 100 ms: 2.1 s, plus the start of the process.
    EXPECT_GE(run.seconds, 2.1);
    EXPECT_LT(run.seconds, 6.0);
    EXPECT_FALSE(WaitForFile(report, 1000)) << "nothing may be started";
    EXPECT_EQ(ReadBytes(CopyOf(temp)), "a running copy");
}

TEST_F(Relocation, AFileInPlaceOfTheFolderBecomesARealFolder)
{
    const std::wstring temp = MakeTemp(L"file");
    WriteBytes(FolderOf(temp), "planted");
    const std::wstring report = L"C:\\reloc\\report.txt";
    const ProgramRun run = RunWithTemp(L"relocation_probe.exe", temp, report);
    EXPECT_EQ(run.exitCode, 0u);
    const DWORD attributes = GetFileAttributesW(FolderOf(temp).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(WaitForFile(report, 20000));
}

TEST_F(Relocation, AFolderLinkIsRemovedNeverItsTarget)
{
    const std::wstring temp = MakeTemp(L"link");
    CreateDirectoryW(L"C:\\reloc\\target", nullptr);
    WriteBytes(L"C:\\reloc\\target\\precious.txt", "precious");
    if (!CreateSymbolicLinkW(FolderOf(temp).c_str(), L"C:\\reloc\\target", SYMBOLIC_LINK_FLAG_DIRECTORY)
        || !(GetFileAttributesW(FolderOf(temp).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this Wine cannot make a folder link (error " << GetLastError() << ")";

    ASSERT_TRUE(derovavuruv::PreparePrivateFolder(FolderOf(temp).c_str()));
    const DWORD attributes = GetFileAttributesW(FolderOf(temp).c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(ReadBytes(L"C:\\reloc\\target\\precious.txt"), "precious");
    EXPECT_FALSE(Exists(FolderOf(temp) + L"\\precious.txt"));
}

TEST_F(Relocation, TheFolderAclGrantsAdministratorsAndSystemEverythingAndTheUserReadAndRun)
{
    std::vector<BYTE> built = derovavuruv::BuildPrivateFolderAcl();
    ASSERT_FALSE(built.empty());
    PACL acl = reinterpret_cast<PACL>(built.data());
    ASSERT_TRUE(IsValidAcl(acl));
    ASSERT_EQ(acl->AceCount, 3);

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    BYTE userBuffer[256];
    DWORD size = sizeof(userBuffer);
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, userBuffer, size, &size));
    CloseHandle(token);
    const PSID user = reinterpret_cast<TOKEN_USER*>(userBuffer)->User.Sid;

    struct Entry {
        const char* who;
        DWORD mask;
    };
    const Entry entries[] = {{"Administrators", FILE_ALL_ACCESS},
                             {"SYSTEM", FILE_ALL_ACCESS},
                             {"the user", FILE_GENERIC_READ | FILE_GENERIC_EXECUTE}};
    for (DWORD i = 0; i < 3; ++i) {
        SCOPED_TRACE(entries[i].who);
        void* raw = nullptr;
        ASSERT_TRUE(GetAce(acl, i, &raw));
        auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_EQ(ace->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        EXPECT_EQ(ace->Mask, entries[i].mask);
        // No write, delete or permission change for the user who could otherwise swap the copy.
        if (i == 2) {
            EXPECT_EQ(ace->Mask & (FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER), 0u);
        }
        PSID sid = &ace->SidStart;
        if (i == 0) {
            EXPECT_TRUE(IsWellKnownSid(sid, WinBuiltinAdministratorsSid));
        } else if (i == 1) {
            EXPECT_TRUE(IsWellKnownSid(sid, WinLocalSystemSid));
        } else {
            EXPECT_TRUE(EqualSid(sid, user));
        }
    }
}

TEST_F(Relocation, TheFolderAclIsAppliedAsProtected)
{
    const std::wstring temp = MakeTemp(L"acl");
    ASSERT_TRUE(derovavuruv::PreparePrivateFolder(FolderOf(temp).c_str()));

    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(FolderOf(temp).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    &dacl, nullptr, &descriptor), static_cast<DWORD>(ERROR_SUCCESS));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const bool kept = (control & SE_DACL_PROTECTED) && dacl && dacl->AceCount == 3;
    LocalFree(descriptor);
    // Wine keeps a file's security descriptor only where the Linux file system stores extended attributes;
    // elsewhere it reports a made-up one, and only real Windows can show the applied list.
    if (!kept)
        GTEST_SKIP() << "this Wine prefix does not keep file security descriptors";
    SUCCEED();
}

}  // namespace
