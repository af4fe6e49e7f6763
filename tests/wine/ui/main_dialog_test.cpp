// The main dialog as the program runs it: modal, on a thread of its own, driven only by what the user and
// the worker can send it (commands, system commands, the private messages).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "resource.h"
#include "ui/derovavuruv_dlg.h"
#include "ui_fixture.h"
#include "worker/uninstall_messages.h"

using uitest::ChildRect;
using uitest::Runner;
using uitest::WaitFor;

namespace {

using namespace derovavuruv;

// Asks the dialog, on its own thread, whether its worker has ended: WM_APP with the milliseconds to wait.
constexpr UINT WM_TEST_WORKER_ENDED = WM_APP;

class TestedDialog : public CDeRovavuruvDlg {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_WORKER_ENDED)
            return WaitForWorker(static_cast<DWORD>(wParam));
        return CDeRovavuruvDlg::WindowProc(message, wParam, lParam);
    }
};

// A running main dialog; the result of its DoModal once it has ended.
struct MainDialog {
    INT_PTR result = -2;
    Runner runner{[this] {
        TestedDialog dlg;
        result = dlg.DoModal();
    }};
    HWND hWnd = runner.WaitWindow();

    ~MainDialog()
    {
        if (!runner.Done() && hWnd)
            ::PostMessageW(hWnd, WM_UNINSTALL_CLOSE, 0, 0);
    }
    bool EndedWith(INT_PTR expected) { return runner.WaitDone() && result == expected; }
};

// The nine controls where they belong; a width or height of 0 means "as large as its text".
struct ControlPlace {
    const char* name;
    int id;
    int x, y, width, height;
};
const ControlPlace kControls[] = {
    {"cross", IDC_BTN_CLOSE, 725, 18, 15, 16},     {"minimise", IDC_BTN_MINIMIZE, 677, 24, 17, 4},
    {"question", IDC_TXT_QUESTION, 44, 136, 0, 0}, {"note", IDC_TXT_NOTE, 44, 166, 0, 0},
    {"progress", IDC_PROGRESS, 30, 380, 700, 19},  {"confirm", IDC_BTN_UNINSTALL, 570, 336, 160, 48},
    {"cancel", IDC_BTN_CLOSE, 380, 336, 160, 48},  {"farewell", IDC_TXT_FAREWELL, 35, 350, 0, 0},
    {"finish", IDC_BTN_CLOSE, 570, 336, 160, 48},
};

// The child with the control's ID and upper left corner; three buttons share one ID.
HWND FindControl(HWND hDlg, const std::string& name)
{
    for (const ControlPlace& c : kControls) {
        if (name != c.name)
            continue;
        for (HWND child = ::GetWindow(hDlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT rc = ChildRect(child);
            if (::GetDlgCtrlID(child) == c.id && rc.left == c.x && rc.top == c.y)
                return child;
        }
    }
    return nullptr;
}

std::string VisibleControls(HWND hDlg)
{
    std::string names;
    for (const ControlPlace& c : kControls)
        if (HWND child = FindControl(hDlg, c.name); child && ::IsWindowVisible(child))
            names += std::string(names.empty() ? "" : " ") + c.name;
    return names;
}

POINT ScreenPoint(HWND hWnd, int x, int y)
{
    POINT pt{x, y};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

TEST(MainDialog, IsTheSkinShapeWithEveryControlInPlace)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    RECT rc;
    ::GetWindowRect(dlg.hWnd, &rc);
    EXPECT_EQ(760, rc.right - rc.left);
    EXPECT_EQ(424, rc.bottom - rc.top);

    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(dlg.hWnd, rgn));
    for (POINT corner : {POINT{0, 0}, POINT{759, 0}, POINT{0, 423}, POINT{759, 423}})
        EXPECT_FALSE(::PtInRegion(rgn, corner.x, corner.y)) << corner.x << "," << corner.y;
    EXPECT_TRUE(::PtInRegion(rgn, 380, 212));
    ::DeleteObject(rgn);

    for (const ControlPlace& c : kControls) {
        HWND child = FindControl(dlg.hWnd, c.name);
        ASSERT_TRUE(child) << c.name;
        RECT place = ChildRect(child);
        if (c.width) {
            EXPECT_EQ(c.width, place.right - place.left) << c.name;
            EXPECT_EQ(c.height, place.bottom - place.top) << c.name;
        } else {
            EXPECT_GT(place.right - place.left, 100) << c.name;
            EXPECT_GT(place.bottom - place.top, 10) << c.name;
        }
    }
    // The labels are one line each, and the question's larger font makes it the taller one.
    RECT question = ChildRect(FindControl(dlg.hWnd, "question"));
    RECT note = ChildRect(FindControl(dlg.hWnd, "note"));
    EXPECT_GT(question.bottom - question.top, note.bottom - note.top);
    EXPECT_LT(question.bottom - question.top, 60);

    // A taskbar button, both icons, and the same icon while a minimised window is dragged.
    EXPECT_TRUE(::GetWindowLongPtrW(dlg.hWnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    LRESULT big = ::SendMessageW(dlg.hWnd, WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(0, big);
    EXPECT_NE(0, ::SendMessageW(dlg.hWnd, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(big, ::SendMessageW(dlg.hWnd, WM_QUERYDRAGICON, 0, 0));
}

TEST(MainDialog, StateMessagesSwitchTheVisibleControls)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    const std::string asking = "cross minimise question note confirm cancel";
    EXPECT_EQ(asking, VisibleControls(dlg.hWnd));
    uitest::CaptureWindow(dlg.hWnd, L"main_asking");

    struct Step {
        WPARAM state;
        const char* visible;
        const wchar_t* screenshot;
    };
    const Step steps[] = {
        {UNINSTALL_RUNNING, "cross minimise progress", L"main_uninstalling"},
        {UNINSTALL_SUCCEEDED, "cross minimise farewell finish", L"main_finished"},
        {7, "cross minimise farewell finish", nullptr},  // unknown: no change
        {UNINSTALL_FAILED, "cross minimise question note confirm cancel", nullptr},
        {UNINSTALL_RUNNING, "cross minimise progress", nullptr},
        {UNINSTALL_FAILED, "cross minimise question note confirm cancel", nullptr},
    };
    for (const Step& step : steps) {
        ::PostMessageW(dlg.hWnd, WM_UNINSTALL_STATE, step.state, 0);
        if (step.state == UNINSTALL_RUNNING)
            ::PostMessageW(dlg.hWnd, WM_UNINSTALL_PROGRESS, 45, 100);
        WaitFor([&] { return VisibleControls(dlg.hWnd) == step.visible; }, 2000);
        EXPECT_EQ(step.visible, VisibleControls(dlg.hWnd)) << "state " << step.state;
        if (step.screenshot)
            uitest::CaptureWindow(dlg.hWnd, step.screenshot);
    }
}

TEST(MainDialog, ProgressMessageSetsTheRangeBeforeThePosition)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    HWND bar = FindControl(dlg.hWnd, "progress");
    ASSERT_TRUE(bar);
    // (150, 200) after a range of 60 tells the order apart: position first would clamp it to 60.
    struct Case {
        WPARAM handled;
        LPARAM listed;
    };
    for (Case c : {Case{30, 60}, Case{150, 200}, Case{100, 100}}) {
        ::PostMessageW(dlg.hWnd, WM_UNINSTALL_PROGRESS, c.handled, c.listed);
        auto pos = [&] { return static_cast<WPARAM>(::SendMessageW(bar, PBM_GETPOS, 0, 0)); };
        auto upper = [&] { return static_cast<LPARAM>(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0)); };
        WaitFor([&] { return pos() == c.handled && upper() == c.listed; }, 2000);
        EXPECT_EQ(c.listed, upper());
        EXPECT_EQ(c.handled, pos());
    }
}

TEST(MainDialog, SystemMenuEndsWithTheAboutBoxOwnedByTheDialog)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    HMENU menu = ::GetSystemMenu(dlg.hWnd, FALSE);
    ASSERT_TRUE(menu);
    int count = ::GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_TRUE(::GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(static_cast<UINT>(IDM_ABOUTBOX), ::GetMenuItemID(menu, count - 1));
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, count - 1, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(L"关于 DeRovavuruv(&A)...", text);

    // The system adds its own bits to the low four; the entry must still be recognised.
    ::PostMessageW(dlg.hWnd, WM_SYSCOMMAND, IDM_ABOUTBOX | 0x2, 0);
    HWND about = nullptr;
    WaitFor([&] {
        for (HWND w : uitest::ThreadWindows(dlg.runner.ThreadId()))
            if (w != dlg.hWnd)
                about = w;
        return about != nullptr;
    });
    ASSERT_TRUE(about);
    EXPECT_EQ(dlg.hWnd, ::GetWindow(about, GW_OWNER));
    EXPECT_FALSE(::IsWindowEnabled(dlg.hWnd));
    ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(about); }));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(dlg.hWnd) != FALSE; }));
    EXPECT_FALSE(dlg.runner.Done());
}

TEST(MainDialog, PictureDragsTheWindowControlsAnswerForThemselves)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    struct Spot {
        const char* control;  // null: the picture
        int x, y;
    };
    const Spot spots[] = {
        {nullptr, 300, 60},    {nullptr, 20, 300}, {nullptr, 700, 200},   {"cancel", 460, 360},
        {"confirm", 650, 360}, {"cross", 732, 26}, {"question", 60, 150},
    };
    for (const Spot& spot : spots) {
        POINT pt = ScreenPoint(dlg.hWnd, spot.x, spot.y);
        HWND expected = spot.control ? FindControl(dlg.hWnd, spot.control) : dlg.hWnd;
        HWND hit = ::WindowFromPoint(pt);
        EXPECT_EQ(expected, hit) << spot.x << "," << spot.y;
        LRESULT code = ::SendMessageW(hit, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(spot.control ? HTCLIENT : HTCAPTION, code) << spot.x << "," << spot.y;
    }
}

TEST(MainDialog, MinimiseButtonIconisesTheWindow)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    HWND button = FindControl(dlg.hWnd, "minimise");
    // Wine's display driver restores a window that is minimised before the events of its first showing
    // have come back; a user's click always comes later than that.
    ::Sleep(1500);
    ::PostMessageW(dlg.hWnd, WM_COMMAND, MAKEWPARAM(IDC_BTN_MINIMIZE, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    EXPECT_TRUE(WaitFor([&] { return ::IsIconic(dlg.hWnd) != FALSE; }));
    EXPECT_FALSE(dlg.runner.Done());
}

struct OwnedSearch {
    HWND owner;
    std::vector<HWND> found;
};

// A named CALLBACK function: a lambda does not convert to the stdcall callback of the 32-bit build.
BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    if (::IsWindowVisible(hWnd) && ::GetWindow(hWnd, GW_OWNER) == search->owner)
        search->found.push_back(hWnd);
    return TRUE;
}

// The visible windows that the dialog owns from other threads: the worker's messages.
std::vector<HWND> OwnedMessages(HWND hDlg)
{
    OwnedSearch search{hDlg, {}};
    ::EnumWindows(CollectOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The bench holds no install record, so every worker stops at its first check and the dialog shows the
// missing-record message, so nothing is ever removed here; what shows is how the dialog runs its workers.
TEST(MainDialog, RunsOneWorkerAtATimeAndCanWaitForIt)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    auto workerEnded = [&](DWORD ms) { return ::SendMessageW(dlg.hWnd, WM_TEST_WORKER_ENDED, ms, 0) != FALSE; };
    EXPECT_TRUE(workerEnded(0)) << "no worker yet";

    for (int start = 0; start < 2; ++start) {
        // A double click on confirm gives two start requests; one worker must come of them.
        ::PostMessageW(dlg.hWnd, WM_UNINSTALL_START, 1, 1);
        ::PostMessageW(dlg.hWnd, WM_UNINSTALL_START, 1, 1);
        ASSERT_TRUE(WaitFor([&] { return !OwnedMessages(dlg.hWnd).empty(); })) << "start " << start;
        ::Sleep(500);
        const std::vector<HWND> messages = OwnedMessages(dlg.hWnd);
        ASSERT_EQ(messages.size(), 1u) << "start " << start;
        EXPECT_TRUE(WaitFor([&] { return workerEnded(0); })) << "the worker records its outcome and ends; the dialog "
                                                                "shows the message on its own thread";
        EXPECT_EQ(VisibleControls(dlg.hWnd), "cross minimise progress") << "the run's state stays until the OK";

        ::PostMessageW(messages[0], WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitFor([&] { return workerEnded(0); })) << "start " << start;
        // Back in the asking state, which takes the next start.
        EXPECT_TRUE(WaitFor([&] { return VisibleControls(dlg.hWnd) == "cross minimise question note confirm cancel"; }))
            << VisibleControls(dlg.hWnd);
    }
}

// A close while the worker runs would leave a half-removed, unregistered launcher: it is held until the worker
// has ended, and a logoff or shutdown is refused meanwhile. The run here stops at a check, and the dialog counts
// it as running until its message is closed, which keeps it so for as long as the test needs.
TEST(MainDialog, ACloseWhileTheWorkerRunsIsHeldUntilItEnds)
{
    MainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    EXPECT_NE(::SendMessageW(dlg.hWnd, WM_QUERYENDSESSION, 0, 0), FALSE) << "nothing runs yet";
    ::PostMessageW(dlg.hWnd, WM_UNINSTALL_START, 1, 1);
    ASSERT_TRUE(WaitFor([&] { return !OwnedMessages(dlg.hWnd).empty(); }));

    for (UINT close : {static_cast<UINT>(WM_UNINSTALL_CLOSE), static_cast<UINT>(WM_CLOSE)})
        ::PostMessageW(dlg.hWnd, close, 0, 0);
    ::PostMessageW(dlg.hWnd, WM_COMMAND, IDCANCEL, 0);
    ::PostMessageW(dlg.hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dlg.runner.WaitDone(1000)) << "the dialog ended while its worker ran";
    EXPECT_EQ(::SendMessageW(dlg.hWnd, WM_QUERYENDSESSION, 0, 0), FALSE);

    ::PostMessageW(OwnedMessages(dlg.hWnd)[0], WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(dlg.EndedWith(IDCANCEL)) << dlg.result;
}

// Every way out ends the modal loop with IDCANCEL, in whatever state the dialog is.
TEST(MainDialog, EveryCloseEndsWithCancel)
{
    struct Way {
        const char* name;
        WPARAM state;
        const char* button;  // clicked through its command; null: the message below
        UINT message;
        WPARAM wParam;
    };
    const Way ways[] = {
        {"cancel button", UNINSTALL_FAILED, "cancel", 0, 0},
        {"cross while asking", UNINSTALL_FAILED, "cross", 0, 0},
        {"cross while uninstalling", UNINSTALL_RUNNING, "cross", 0, 0},
        {"finish button", UNINSTALL_SUCCEEDED, "finish", 0, 0},
        {"close message", UNINSTALL_RUNNING, nullptr, WM_UNINSTALL_CLOSE, 0},
        {"Esc", UNINSTALL_FAILED, nullptr, WM_COMMAND, IDCANCEL},
        {"system menu close", UNINSTALL_RUNNING, nullptr, WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const Way& way : ways) {
        MainDialog dlg;
        ASSERT_TRUE(dlg.hWnd) << way.name;
        ::PostMessageW(dlg.hWnd, WM_UNINSTALL_STATE, way.state, 0);
        if (way.button) {
            HWND button = FindControl(dlg.hWnd, way.button);
            ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(button) != FALSE; })) << way.name;
            ::PostMessageW(dlg.hWnd, WM_COMMAND, MAKEWPARAM(IDC_BTN_CLOSE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button));
        } else {
            ::PostMessageW(dlg.hWnd, way.message, way.wParam, 0);
        }
        EXPECT_TRUE(dlg.EndedWith(IDCANCEL)) << way.name << ": " << dlg.result;
    }
}

}  // namespace
