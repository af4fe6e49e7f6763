#include "engine/holding_programs.h"
#include "engine/install_folder.h"
#include "engine/protected_folders.h"
#include "platform/portable/path_text.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::FindHoldingPrograms;
using derovavuruv::HoldingProgram;
using derovavuruv::InstallFolder;
using derovavuruv::OwnRun;

// A test program started with its arguments; it says it is up through a named event, and is ended with the test.
class Started {
public:
    Started(const std::wstring& program, const std::wstring& arguments)
    {
        const std::wstring eventName = L"DeRovavuruvHoldingUp" + std::to_wstring(++s_count);
        HANDLE up = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        std::wstring commandLine = L"\"" + program + L"\" " + arguments + (arguments.empty() ? L"" : L" ") + eventName;
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info = {};
        if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                           nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            m_process = info.hProcess;
            m_id = info.dwProcessId;
            HANDLE both[] = {up, m_process};
            // Up, or ended at once (the loader could not load its DLL): only the first is a premise that held.
            m_up = WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
        }
        CloseHandle(up);
    }
    ~Started()
    {
        if (m_process) {
            TerminateProcess(m_process, 0);
            WaitForSingleObject(m_process, 10000);
            CloseHandle(m_process);
        }
    }
    bool Up() const { return m_up; }
    DWORD Id() const { return m_id; }

private:
    static inline int s_count = 0;
    HANDLE m_process = nullptr;
    DWORD m_id = 0;
    bool m_up = false;
};

const HoldingProgram* Find(const std::vector<HoldingProgram>& found, DWORD id)
{
    for (const HoldingProgram& program : found)
        if (program.processId == id)
            return &program;
    return nullptr;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && _wcsicmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

// A helper running from a folder deep in the install, a program elsewhere that has loaded a DLL from the install,
// and a copy of the same helper outside it: the first two hold the install, each by the file that ties it there,
// and nothing of our own counts.
TEST(HoldingPrograms, ImageOrDllBelowTheInstallHoldsItAndNothingElseOrOurOwnDoes)
{
    ScratchFolder install(L"Held Install");
    ScratchFolder outside(L"Held Install Beside");
    ASSERT_TRUE(MakeFolder(install / L"Launcher") && MakeFolder(install / L"Launcher\\cache")
                && MakeFolder(install / L"bin"));
    const std::wstring helper = install / L"Launcher\\cache\\helper.exe";
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\sleeper.exe", helper.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\holdme.dll", (install / L"bin\\holdme.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\loader.exe", (outside / L"loader.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(L"C:\\bench\\sleeper.exe", (outside / L"helper.exe").c_str(), FALSE));

    const Started running(helper, L"");
    const Started loading(outside / L"loader.exe", L"\"" + (install / L"bin\\holdme.dll") + L"\"");
    const Started beside(outside / L"helper.exe", L"");
    ASSERT_TRUE(running.Up() && loading.Up() && beside.Up()) << running.Up() << loading.Up() << beside.Up();

    const InstallFolder folder = InstallFolder::Open(install.Path(), derovavuruv::GatherProtectedFolders());
    ASSERT_EQ(folder.GetState(), InstallFolder::State::Folder);
    const std::vector<HoldingProgram> found = FindHoldingPrograms(folder.Place(), OwnRun{});

    const HoldingProgram* byImage = Find(found, running.Id());
    ASSERT_TRUE(byImage) << "the helper running from the install was not found";
    EXPECT_EQ(byImage->name, L"helper.exe");
    EXPECT_TRUE(EndsWith(byImage->heldFile, L"\\Held Install\\Launcher\\cache\\helper.exe")) << byImage->heldFile;
    const HoldingProgram* byDll = Find(found, loading.Id());
    ASSERT_TRUE(byDll) << "the program that loaded a DLL from the install was not found";
    EXPECT_EQ(byDll->name, L"loader.exe");
    EXPECT_TRUE(EndsWith(byDll->heldFile, L"\\Held Install\\bin\\holdme.dll")) << byDll->heldFile;
    // Its folder's name starts as the install's does; a text comparison without the separator would take it.
    EXPECT_FALSE(Find(found, beside.Id())) << "a program outside the install was taken for one of it";
    EXPECT_EQ(found.size(), 2u);

    // Our own: the processes of this uninstall, what lies in its private folder, and the started uninstaller.
    const std::wstring realHelper = byImage->heldFile;
    struct Case {
        OwnRun own;
        size_t count;
    };
    const Case cases[] = {
        {OwnRun{{running.Id(), loading.Id()}, {}, {}}, 0},
        {OwnRun{{}, {derovavuruv::ParentFolderOf(derovavuruv::ParentFolderOf(realHelper))}, {}}, 1},
        {OwnRun{{}, {}, {realHelper}}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<HoldingProgram> left = FindHoldingPrograms(folder.Place(), c.own);
        EXPECT_EQ(left.size(), c.count);
        EXPECT_FALSE(Find(left, running.Id()));
    }
}

}  // namespace
