#include "engine/portable/path_text.h"
#include "engine/running_program.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <cstdio>

namespace {

using namespace engine_test;
using derovavuruv::GetProcessImagePath;
using derovavuruv::IsProgramRunning;
using derovavuruv::OpenProcessForImagePath;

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

TEST_F(RunningProgramTest, RecognisedByFullPathWithoutExtensionIgnoringCase)
{
    struct Case {
        const wchar_t* path;
        bool running;
    };
    const Case cases[] = {
        {L"C:\\engine-tests\\Run Here\\Napper.exe", true},
        {L"c:\\ENGINE-TESTS\\run here\\NAPPER.EXE", true},
        {L"C:\\engine-tests\\Run Here\\Napper.bin", true},
        {L"C:\\engine-tests\\Run Here\\Napper.", true},
        {L"C:\\engine-tests\\Elsewhere\\Napper.exe", false},   // the same name in another folder
        {L"C:\\engine-tests\\Run Here\\\\Napper.exe", false},  // a doubled backslash is another text
        {L"C:\\engine-tests\\Run Here\\Nap.exe", false},
        {L"C:\\engine-tests\\Run Here\\Napper2.exe", false},
        {L"C:\\engine-tests\\Run Here\\Napper", false},        // no dot anywhere: the empty stem
        {L"Napper.exe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsProgramRunning(c.path), c.running) << testing::PrintToString(std::wstring(c.path));
}

// GetModuleFileNameExW needs a handle that may read the process's memory, and a 32-bit caller cannot read a
// 64-bit process with it at all; the image path query needs neither.
TEST_F(RunningProgramTest, ProcessOpenedWithLimitedRightsIsStillRead)
{
    HANDLE limited = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, s_processId);
    ASSERT_TRUE(limited);
    wchar_t direct[MAX_PATH] = {};
    const DWORD directLength = GetModuleFileNameExW(limited, nullptr, direct, MAX_PATH);
    const std::wstring path = GetProcessImagePath(limited);
    CloseHandle(limited);

    if (directLength != 0)
        std::printf("note: GetModuleFileNameExW also read the limited handle here, so the fallback was not needed\n");
    EXPECT_EQ(derovavuruv::PathStem(path), derovavuruv::PathStem(s_program))
        << testing::PrintToString(path);

    HANDLE opened = OpenProcessForImagePath(s_processId);
    ASSERT_TRUE(opened);
    EXPECT_EQ(derovavuruv::PathStem(GetProcessImagePath(opened)), derovavuruv::PathStem(s_program));
    CloseHandle(opened);
}

TEST_F(RunningProgramTest, NotRunningOnceEnded)
{
    StopSleeper();
    EXPECT_FALSE(IsProgramRunning(s_program.c_str()));
}

}  // namespace
