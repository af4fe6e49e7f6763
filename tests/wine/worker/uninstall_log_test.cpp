// The log is written where it was asked, as a plain file, or not at all. Links cannot be made from a Windows
// program under Wine; seed.sh makes them from outside, below C:\log-seeds, before this executable starts.
#include "engine/engine_test_support.h"
#include "worker/uninstall_log.h"
#include "worker/uninstall_session.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

const std::wstring kSeeds = L"C:\\log-seeds";

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Victim {
    std::wstring path;
    std::string bytes;
    DWORD attributes;
};

Victim Snapshot(const std::wstring& path)
{
    return Victim{path, ReadBytes(path), GetFileAttributesW(path.c_str())};
}

void ExpectUnchanged(const Victim& victim)
{
    SCOPED_TRACE(testing::PrintToString(victim.path));
    EXPECT_EQ(ReadBytes(victim.path), victim.bytes);
    EXPECT_EQ(GetFileAttributesW(victim.path.c_str()), victim.attributes);
}

TEST(UninstallLog, APlainFileIsCreatedOrAppendedTo)
{
    ScratchFolder folder(L"log-plain");
    const std::wstring fresh = folder / L"fresh.log";
    const std::wstring old = folder / L"old.log";
    {
        std::ofstream(old.c_str(), std::ios::binary) << "earlier\r\n";
    }
    for (const std::wstring& path : {fresh, old, fresh}) {
        derovavuruv::UninstallLog log(path, L"\\\\?\\C:\\Games\\Brisklane");
        ASSERT_TRUE(log.IsOpen()) << testing::PrintToString(log.Refusal());
        EXPECT_TRUE(log.Refusal().empty());
        log.Line(L"a line");
    }
    const std::string appended = ReadBytes(old);
    EXPECT_EQ(appended.rfind("earlier\r\n", 0), 0u);
    EXPECT_EQ(appended.find("a line\r\n"), appended.size() - 8);
    const std::string twice = ReadBytes(fresh);
    EXPECT_NE(twice.find("a line\r\n"), twice.rfind("a line\r\n")) << "both processes' lines go to one file";
}

TEST(UninstallLog, ALogThatIsNotAPlainFileWhereItWasAskedIsRefusedAndNothingIsWritten)
{
    if (GetFileAttributesW((kSeeds + L"\\logs\\link.log").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the links are made from outside by seed.sh, which ctest runs through winebench";
    ScratchFolder scratch(L"log-refused");
    // A second name of a read-only file elsewhere.
    const std::wstring hardVictim = scratch / L"system.dat";
    {
        std::ofstream(hardVictim.c_str(), std::ios::binary) << "system data\r\n";
    }
    SetFileAttributesW(hardVictim.c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(CreateHardLinkW((kSeeds + L"\\logs\\hard.log").c_str(), hardVictim.c_str(), nullptr));
    const std::wstring install = scratch / L"Brisklane";
    ASSERT_TRUE(MakeFolder(install));
    ASSERT_TRUE(MakeFolder(install + L"\\logs"));
    ASSERT_TRUE(MakeFolder(kSeeds + L"\\logs\\folder.log"));

    const std::vector<Victim> victims
        = {Snapshot(kSeeds + L"\\victim.ini"), Snapshot(kSeeds + L"\\victim-folder\\keep.txt"), Snapshot(hardVictim)};
    struct Case {
        const char* what;
        std::wstring path;
    };
    const Case cases[] = {
        {"a link with the log's name", kSeeds + L"\\logs\\link.log"},
        {"a folder on the way that is a link", kSeeds + L"\\folder-link\\new.log"},
        {"a second name of another file", kSeeds + L"\\logs\\hard.log"},
        {"a folder with the log's name", kSeeds + L"\\logs\\folder.log"},
        {"inside the install folder", install + L"\\uninstall.log"},
        {"below the install folder", install + L"\\logs\\uninstall.log"},
        {"a folder that is not there", kSeeds + L"\\nowhere\\uninstall.log"},
        {"no name", kSeeds + L"\\logs\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        derovavuruv::UninstallLog log(c.path, L"\\\\?\\" + install);
        EXPECT_FALSE(log.IsOpen());
        EXPECT_FALSE(log.Refusal().empty());
        log.Line(L"must not be written anywhere");
    }
    for (const Victim& victim : victims)
        ExpectUnchanged(victim);
    EXPECT_EQ(EnumerationOrder(kSeeds + L"\\victim-folder"), std::vector<std::wstring>{L"keep.txt"});
    EXPECT_EQ(EnumerationOrder(install), std::vector<std::wstring>{L"logs"})
        << "nothing may be made in the install folder";
    EXPECT_TRUE(EnumerationOrder(install + L"\\logs").empty());
    EXPECT_TRUE(EnumerationOrder(kSeeds + L"\\logs\\folder.log").empty());
    // Where the refusal goes; under Wine the event log takes the event without keeping it.
    EXPECT_TRUE(derovavuruv::ReportRefusedLog(cases[0].path, L"a link stands at its name").Ok());
}

// The system drops a name's trailing dots and spaces as it reads a path: such a path names another file than
// the one written, here a log that is there already.
TEST(UninstallLog, APathWithANameEndingInADotOrASpaceIsRefused)
{
    ScratchFolder folder(L"log-trimmed");
    const std::wstring existing = folder / L"sp.log";
    {
        std::ofstream(existing.c_str(), std::ios::binary) << "someone else's\r\n";
    }
    const Victim victim = Snapshot(existing);
    for (const std::wstring& path : {folder / L"sp.log ", folder / L"sp.log.", folder / L"sp.log . ",
                                     folder.Path() + L".\\sp.log", folder / L"fresh.log "}) {
        SCOPED_TRACE(testing::PrintToString(path));
        derovavuruv::UninstallLog log(path, L"\\\\?\\C:\\Games\\Brisklane");
        EXPECT_FALSE(log.IsOpen());
        EXPECT_NE(log.Refusal().find(L"dot or a space"), std::wstring::npos) << testing::PrintToString(log.Refusal());
        log.Line(L"must not be written anywhere");
    }
    ExpectUnchanged(victim);
    EXPECT_EQ(EnumerationOrder(folder.Path()), std::vector<std::wstring>{L"sp.log"});
}

// The exit code is fixed once: a process whose removal finished ends with that removal's code, whatever its
// end is handed later (a window closed after the farewell), and logs that one code; an end with no removal
// before it ends with its own outcome.
TEST(RunEnd, TheExitCodeIsTheOneFixedFirstAndIsLoggedOnce)
{
    using derovavuruv::UninstallOutcome;
    struct Case {
        bool finished;
        UninstallOutcome finishedWith;
        UninstallOutcome endedWith;
        int exitCode;
    };
    const Case cases[] = {
        {true, UninstallOutcome::RemovedAtRestart, UninstallOutcome::UserClosed, 3010},
        {true, UninstallOutcome::Failed, UninstallOutcome::Removed, 1603},
        {false, UninstallOutcome::Removed, UninstallOutcome::Busy, 1618},
    };
    ScratchFolder folder(L"run-end");
    for (const Case& c : cases) {
        const std::wstring path = folder / (L"end-" + std::to_wstring(c.exitCode) + L".log");
        {
            derovavuruv::UninstallSession session;
            session.log = derovavuruv::UninstallLog(path, L"");
            ASSERT_TRUE(session.log.IsOpen());
            if (c.finished) {
                EXPECT_EQ(session.Finish(c.finishedWith), c.exitCode);
            }
            EXPECT_EQ(session.End(c.endedWith), c.exitCode);
        }
        const std::string log = ReadBytes(path);
        const std::string line = "exit code " + std::to_string(c.exitCode) + "\r\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find("exit code "), log.rfind("exit code ")) << log;
        EXPECT_EQ(log.find("telling"), std::string::npos) << "nobody waits, nobody is told: " << log;
    }
}

}  // namespace
