#include "engine/install_folder.h"
#include "engine/protected_folders.h"
#include "engine/running_program.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::InstallFolder;

// The recorded program judged as the worker judges it: opened through the install folder held at installLocation.
bool IsRecordedProgramRunning(const std::wstring& installLocation, const std::wstring& program)
{
    const InstallFolder folder = InstallFolder::Open(installLocation, derovavuruv::GatherProtectedFolders());
    const ScopedHandle file = derovavuruv::OpenRecordedProgram(folder, installLocation, program);
    return file.IsValid() && derovavuruv::IsProgramRunning(file.Get());
}

std::wstring ShortPathOf(const std::wstring& path)
{
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetShortPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::wstring(buffer.data(), length < buffer.size() ? length : 0);
}

// A copy of the sleeper under a name and folder of the test's choosing, running for the whole suite.
class RunningProgramTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new ScratchFolder(L"Run Here");
        s_program = *s_dir / L"Napper.exe";
        if (!CopyFileW(L"C:\\bench\\sleeper.exe", s_program.c_str(), FALSE))
            return;
        const wchar_t eventName[] = L"DeRovavuruvEngineTestsSleeperUp";
        HANDLE up = CreateEventW(nullptr, TRUE, FALSE, eventName);
        std::wstring commandLine = L"\"" + s_program + L"\" " + eventName;
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info = {};
        if (CreateProcessW(s_program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                           nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            s_process = info.hProcess;
            s_processId = info.dwProcessId;
            WaitForSingleObject(up, 20000);
        }
        CloseHandle(up);
    }

    static void TearDownTestSuite()
    {
        StopSleeper();
        delete s_dir;
        s_dir = nullptr;
    }

    static void StopSleeper()
    {
        if (!s_process)
            return;
        TerminateProcess(s_process, 0);
        WaitForSingleObject(s_process, 10000);
        CloseHandle(s_process);
        s_process = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_process) << "the sleeper did not start from " << testing::PrintToString(s_program);
    }

    static ScratchFolder* s_dir;
    static std::wstring s_program;
    static HANDLE s_process;
    static DWORD s_processId;
};

ScratchFolder* RunningProgramTest::s_dir = nullptr;
std::wstring RunningProgramTest::s_program;
HANDLE RunningProgramTest::s_process = nullptr;
DWORD RunningProgramTest::s_processId = 0;

TEST_F(RunningProgramTest, TheRunningFileIsFoundByAnySpellingOfTheRecordAndNoOtherFileIsTakenForIt)
{
    const std::wstring& dir = s_dir->Path();
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\sleeper.exe", (*s_dir / L"Idle.exe").c_str(), FALSE));
    ScratchFolder elsewhere(L"Elsewhere");
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\sleeper.exe", (elsewhere / L"Napper.exe").c_str(), FALSE));
    const std::wstring shortDir = ShortPathOf(dir);
    // A drive letter for the scratch root, as subst makes one (Wine accepts the definition but does not follow it).
    const bool defined = DefineDosDeviceW(0, L"S:", L"C:\\engine-tests") != FALSE;
    const bool substituted = defined && GetFileAttributesW(L"S:\\Run Here\\Napper.exe") != INVALID_FILE_ATTRIBUTES;

    struct Case {
        std::wstring installLocation;
        std::wstring program;
        bool running;
    };
    std::vector<Case> cases = {
        {dir, dir + L"\\Napper.exe", true},
        {dir + L"\\", dir + L"\\\\Napper.exe", true},  // a trailing backslash, joined as the record joins it
        {L"c:\\ENGINE-TESTS\\run here", L"C:\\engine-tests\\RUN HERE\\napper.EXE", true},
        {dir, dir + L"\\.\\Napper.exe", true},
        {elsewhere.Path(), dir + L"\\Napper.exe", true},  // a launcher outside the install folder, by its path
        {dir, dir + L"\\Napper.bin", false},              // the same name but for the extension is another file
        {dir, dir + L"\\Napper", false},
        {dir, dir + L"\\Idle.exe", false},        // the same program, another file that is not running
        {dir, elsewhere / L"Napper.exe", false},  // the same name in another folder
        {elsewhere.Path(), elsewhere / L"Napper.exe", false},
        {dir, dir + L"\\Missing\\Napper.exe", false},
        {dir, L"Napper.exe", false},
    };
    if (!shortDir.empty() && shortDir != dir)
        cases.push_back({shortDir, shortDir + L"\\Napper.exe", true});
    else
        std::printf("note: this system gives the scratch folder no short name; that spelling was not tried\n");
    // seed.sh makes it from outside, as a junction would stand there on Windows.
    if (GetFileAttributesW(L"C:\\links\\run\\via-link\\Napper.exe") != INVALID_FILE_ATTRIBUTES)
        cases.push_back({L"C:\\links\\run\\via-link", L"C:\\links\\run\\via-link\\Napper.exe", true});
    else
        std::printf("note: the folder link made by seed.sh is not there; that spelling was not tried\n");
    if (substituted)
        cases.push_back({L"S:\\Run Here", L"S:\\Run Here\\Napper.exe", true});
    else
        std::printf("note: a substituted drive letter does not lead anywhere here; that spelling was not tried\n");
    for (const Case& c : cases)
        EXPECT_EQ(IsRecordedProgramRunning(c.installLocation, c.program), c.running)
            << testing::PrintToString(c.installLocation) << " " << testing::PrintToString(c.program);
    if (defined)
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"S:", nullptr);
}

TEST_F(RunningProgramTest, NotRunningOnceEnded)
{
    StopSleeper();
    EXPECT_FALSE(IsRecordedProgramRunning(s_dir->Path(), s_program));
}

}  // namespace
