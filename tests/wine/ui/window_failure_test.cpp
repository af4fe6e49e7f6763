// A message that cannot be created: the run stopped at a check and nobody can be told why. The dialog must not
// go back to asking, where the user's next close would read as a cancel: it ends at once, the session counts the
// run as failed, and the log says which window failed. The refusal comes from a CBT hook on the dialog's thread,
// which is how a desktop refuses a window, for windows owned by the main dialog alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/engine_test_support.h"
#include "ui/derovavuruv_dlg.h"
#include "ui_fixture.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_session.h"

namespace {

using namespace derovavuruv;

std::atomic<HWND> g_refusedOwner{nullptr};

LRESULT CALLBACK RefuseOwnedWindows(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        if (create->hwndParent && create->hwndParent == g_refusedOwner.load() && !(create->style & WS_CHILD))
            return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bench holds no install record: the worker stops at its first check, and the dialog tries to say so.
TEST(WindowFailure, AStopMessageThatCannotBeShownEndsTheDialogAsAFailure)
{
    engine_test::ScratchFolder folder(L"ui-window-failure");
    const std::wstring logPath = folder / L"run.log";
    auto session = std::make_shared<UninstallSession>();
    session->log = UninstallLog(logPath, L"");
    ASSERT_TRUE(session->log.IsOpen()) << testing::PrintToString(session->log.Refusal());

    INT_PTR result = -2;
    uitest::Runner runner([&] {
        const HHOOK hook = ::SetWindowsHookExW(WH_CBT, RefuseOwnedWindows, nullptr, ::GetCurrentThreadId());
        CDeRovavuruvDlg dlg;
        dlg.m_pSession = session;
        result = dlg.DoModal();
        ::UnhookWindowsHookEx(hook);
    });
    const HWND main = runner.WaitWindow();
    ASSERT_TRUE(main);
    g_refusedOwner = main;
    ::PostMessageW(main, WM_UNINSTALL_START, 1, 1);

    EXPECT_TRUE(runner.WaitDone(20000)) << "the dialog waits for a close that nobody was asked for";
    g_refusedOwner = nullptr;
    if (!runner.Done())
        ::PostMessageW(main, WM_UNINSTALL_CLOSE, 0, 0);
    ASSERT_TRUE(runner.WaitDone());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(session->WindowFailed());
    EXPECT_EQ(session->Outcome(UninstallOutcome::UserClosed), UninstallOutcome::NoRecord);
    const std::string log = ReadBytes(logPath);
    EXPECT_NE(log.find("window: the message why the run stopped could not be created"), std::string::npos) << log;
    EXPECT_NE(log.find("other windows can be created on this desktop"), std::string::npos) << log;
}

}  // namespace
