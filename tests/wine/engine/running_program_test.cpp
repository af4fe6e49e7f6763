#include "engine/install_folder.h"
#include "engine/protected_folders.h"
#include "engine/running_program.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::InstallFolder;

using derovavuruv::LauncherFolder;
using derovavuruv::RecordedProgram;

enum class Program { Launcher, Game };

// The recorded program judged as the worker judges it: the game found below the install folder held at folder
// (GamePath below, GameRun run), the launcher in the folder LauncherPath names (run its LauncherRun).
std::string Judge(Program which, const std::wstring& folder, const std::wstring& below, const std::wstring& run)
{
    RecordedProgram program;
    if (which == Program::Game) {
        const InstallFolder install = InstallFolder::Open(folder, derovavuruv::GatherProtectedFolders());
        program = derovavuruv::OpenRecordedGame(install, below, run);
    } else {
        const LauncherFolder launcher = LauncherFolder::Open(folder, run);
        program = derovavuruv::OpenRecordedLauncher(launcher, run);
    }
    switch (program.found) {
    case RecordedProgram::Found::NotRecorded:
        return "not recorded";
    case RecordedProgram::Found::Absent:
        return "not there";
    case RecordedProgram::Found::Unresolved:
        return "cannot be told";
    case RecordedProgram::Found::There:
        break;
    }
    return derovavuruv::IsProgramRunning(program.file.Get()) ? "running" : "not running";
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

    const std::wstring root = L"C:\\engine-tests";
    const Program game = Program::Game;
    const Program launcher = Program::Launcher;
    struct Case {
        Program program;
        std::wstring folder;  // InstallLocation for the game, LauncherPath for the launcher
        std::wstring below;   // GamePath
        std::wstring run;
        const char* seen;
    };
    std::vector<Case> cases = {
        {game, dir, L"", L"Napper.exe", "running"},
        {game, dir + L"\\", L"", L"Napper.exe", "running"},  // a trailing backslash
        {game, L"c:\\ENGINE-TESTS\\run here", L"", L"napper.EXE", "running"},
        {game, dir, L"\\.\\", L"Napper.exe", "running"},  // separators and "." lead nowhere else
        // The system drops a trailing space or dot from the folder's own name, not from a name in the middle of a
        // path: the text joined to the program's name would name a folder that is not there.
        {game, dir + L" ", L"", L"Napper.exe", "running"},
        {game, dir + L".", L"", L"Napper.exe", "running"},
        {launcher, dir + L" ", L"", L"Napper.exe", "running"},
        {launcher, dir + L"\\", L"", L"Napper.exe", "running"},
        {launcher, L"c:\\ENGINE-TESTS\\run here", L"", L"napper.EXE", "running"},
        // Names that read otherwise in the middle of a path, or that climb out: nothing can tell what runs.
        {game, dir, L"Game ", L"Napper.exe", "cannot be told"},
        {game, dir, L"", L"Napper.exe ", "cannot be told"},
        {game, dir, L"..\\Run Here", L"Napper.exe", "cannot be told"},
        {launcher, dir, L"", L"Napper.exe.", "cannot be told"},
        // A launcher's folder that cannot be resolved to a real folder may hold it running.
        {launcher, L"Q:\\Nowhere", L"", L"Napper.exe", "cannot be told"},
        {launcher, L"Run Here", L"", L"Napper.exe", "cannot be told"},
        {launcher, dir + L"\\Napper.exe", L"", L"Napper.exe", "cannot be told"},  // a file, not a folder
        {launcher, L"", L"", L"Napper.exe", "cannot be told"},
        {launcher, dir, L"", L"", "cannot be told"},
        // Genuinely absent from a real folder, or the folder plainly gone: not running.
        {game, dir, L"", L"Napper.bin", "not there"},  // the same name but for the extension is another file
        {game, dir, L"", L"Napper", "not there"},
        {game, dir, L"Missing", L"Napper.exe", "not there"},
        {game, dir, L"Napper.exe", L"Napper.exe", "not there"},  // a file where the game's folder would be
        {launcher, root + L"\\Missing", L"", L"Napper.exe", "not there"},
        {game, dir, L"", L"Idle.exe", "not running"},  // the same program, another file that is not running
        {game, elsewhere.Path(), L"", L"Napper.exe", "not running"},  // the same name in another folder
        {launcher, elsewhere.Path(), L"", L"Napper.exe", "not running"},
        {game, dir, L"", L"", "not recorded"},
        {launcher, L"", L"", L"", "not recorded"},
    };
    if (!shortDir.empty() && shortDir != dir)
        cases.push_back({game, shortDir, L"", L"Napper.exe", "running"});
    else
        std::printf("note: this system gives the scratch folder no short name; that spelling was not tried\n");
    // seed.sh makes it from outside, as a junction would stand there on Windows.
    if (GetFileAttributesW(L"C:\\links\\run\\via-link\\Napper.exe") != INVALID_FILE_ATTRIBUTES) {
        cases.push_back({game, L"C:\\links\\run\\via-link", L"", L"Napper.exe", "running"});
        cases.push_back({launcher, L"C:\\links\\run\\via-link", L"", L"Napper.exe", "running"});
    } else {
        std::printf("note: the folder link made by seed.sh is not there; that spelling was not tried\n");
    }
    if (substituted)
        cases.push_back({game, L"S:\\Run Here", L"", L"Napper.exe", "running"});
    else
        std::printf("note: a substituted drive letter does not lead anywhere here; that spelling was not tried\n");
    for (const Case& c : cases)
        EXPECT_EQ(Judge(c.program, c.folder, c.below, c.run), c.seen)
            << (c.program == game ? "game in " : "launcher in ") << testing::PrintToString(c.folder) << " "
            << testing::PrintToString(c.below) << " " << testing::PrintToString(c.run);
    if (defined)
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"S:", nullptr);
}

TEST_F(RunningProgramTest, NotRunningOnceEnded)
{
    StopSleeper();
    EXPECT_EQ(Judge(Program::Game, s_dir->Path(), L"", L"Napper.exe"), "not running");
    EXPECT_EQ(Judge(Program::Launcher, s_dir->Path(), L"", L"Napper.exe"), "not running");
}

}  // namespace
