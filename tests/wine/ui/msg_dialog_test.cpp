// The message dialog as the worker shows it: from a thread of its own, owned by the main dialog, which
// belongs to another thread and must stay disabled until the message is closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "framework/cstring.h"
#include "resource.h"
#include "ui/derovavuruv_dlg.h"
#include "ui/msg_dlg.h"
#include "ui_fixture.h"
#include "worker/uninstall_messages.h"

using uitest::Runner;
using uitest::WaitFor;

namespace {

using namespace derovavuruv;

const wchar_t kLongText[]
    = L"프로그램이 실행 중입니다. 종료 후 다시 삭제를 진행해 주세요. The launcher or the game is still running; "
      L"close both and try again.";

class MessageDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner);
        // Away from where the screen's centre would put it.
        ::SetWindowPos(m_owner, nullptr, 37, 21, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    void TearDown() override
    {
        if (m_owner)
            ::PostMessageW(m_owner, WM_UNINSTALL_CLOSE, 0, 0);
        m_ownerRunner.WaitDone();
    }

    // Shows the text from a new thread and returns that thread with the message's window.
    std::unique_ptr<Runner> Show(const wchar_t* text, HWND* message)
    {
        HWND owner = m_owner;
        auto runner = std::make_unique<Runner>([owner, text] { ShowSkinMessage(text, owner); });
        *message = runner->WaitWindow();
        return runner;
    }

    Runner m_ownerRunner{[] {
        CDeRovavuruvDlg dlg;
        dlg.DoModal();
    }};
    HWND m_owner = m_ownerRunner.WaitWindow();
};

TEST_F(MessageDialog, OpensCentredOverItsMovedOwnerWhichItDisables)
{
    HWND message = nullptr;
    auto shower = Show(kLongText, &message);
    ASSERT_TRUE(message);
    EXPECT_EQ(m_owner, ::GetWindow(message, GW_OWNER));
    EXPECT_FALSE(::IsWindowEnabled(m_owner));

    RECT rc, owner;
    ::GetWindowRect(message, &rc);
    ::GetWindowRect(m_owner, &owner);
    EXPECT_EQ(486, rc.right - rc.left);
    EXPECT_EQ(272, rc.bottom - rc.top);
    EXPECT_NEAR((owner.left + owner.right) / 2, (rc.left + rc.right) / 2, 1);
    EXPECT_NEAR((owner.top + owner.bottom) / 2, (rc.top + rc.bottom) / 2, 1);

    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(message, rgn));
    EXPECT_FALSE(::PtInRegion(rgn, 0, 0));
    EXPECT_TRUE(::PtInRegion(rgn, 243, 136));
    ::DeleteObject(rgn);

    struct Place {
        int id, x, y, width, height;
    };
    for (Place p : {Place{IDC_TXT_MESSAGE, 32, 75, 420, 100}, Place{IDC_BTN_OK, 295, 193, 160, 48}}) {
        HWND child = ::GetDlgItem(message, p.id);
        ASSERT_TRUE(child) << p.id;
        RECT place = uitest::ChildRect(child);
        EXPECT_EQ(p.x, place.left) << p.id;
        EXPECT_EQ(p.y, place.top) << p.id;
        EXPECT_EQ(p.width, place.right - place.left) << p.id;
        EXPECT_EQ(p.height, place.bottom - place.top) << p.id;
    }

    ::PostMessageW(message, WM_COMMAND, MAKEWPARAM(IDC_BTN_OK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(message, IDC_BTN_OK)));
    EXPECT_TRUE(shower->WaitDone());
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(m_owner) != FALSE; }));
}

// The ink of the text: rows and columns of the label's area holding near-white pixels.
struct Ink {
    int top = -1, bottom = -1, left = 100000, right = -1, lines = 0;
};
Ink InkIn(const uitest::Capture& shot, const RECT& area)
{
    Ink ink;
    bool inLine = false;
    for (int y = area.top; y < area.bottom; ++y) {
        bool rowInk = false;
        for (int x = area.left; x < area.right; ++x) {
            unsigned p = shot.At(x, y);
            if ((p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200) {
                rowInk = true;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
        if (rowInk) {
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
        }
        if (rowInk && !inLine)
            ++ink.lines;
        inLine = rowInk;
    }
    return ink;
}

TEST_F(MessageDialog, TextWrapsInsideItsBoxAndIsCentredVertically)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* screenshot;
        int minLines, maxLines;
    };
    for (Case c :
         {Case{kLongText, L"message_long", 2, 4}, Case{L"게임 설치 기록을 찾을 수 없습니다", L"message_short", 1, 1}}) {
        HWND message = nullptr;
        auto shower = Show(c.text, &message);
        ASSERT_TRUE(message);
        uitest::Capture shot = uitest::CaptureWindow(message, c.screenshot);
        // A little wider than the box, to see ink that would spill out of it.
        Ink ink = InkIn(shot, RECT{20, 70, 466, 180});
        EXPECT_GE(ink.lines, c.minLines);
        EXPECT_LE(ink.lines, c.maxLines);
        EXPECT_GE(ink.left, 32);
        EXPECT_LE(ink.right, 451);
        EXPECT_GE(ink.top, 75);
        EXPECT_LE(ink.bottom, 174);
        EXPECT_NEAR(125, (ink.top + ink.bottom) / 2, 6) << ink.top << ".." << ink.bottom;
        ::PostMessageW(message, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(shower->WaitDone());
    }
}

// The messages that end a removal which left something, at the DPI this process was started with (the Dpi
// suite starts it again at 192): each fits the text box of the fixed-size message, wrapped, and is captured.
TEST_F(MessageDialog, EndOfRunMessagesFitTheirBoxAtThisDpi)
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    auto scaled = [dpi](int value) { return ::MulDiv(value, dpi, 96); };
    struct Case {
        UINT id;
        const wchar_t* screenshot;
        int maxLines;
        // Put where the text holds "%s": the names of the programs that hold the install, as many as are shown.
        const wchar_t* names;
    };
    for (Case c : {Case{IDS_REMOVED_AT_RESTART, L"message_restart_dpi", 1, nullptr},
                   Case{IDS_SOMETHING_STAYED, L"message_stayed_dpi", 3, nullptr},
                   Case{IDS_PROGRAMS_HOLD_INSTALL, L"message_holding_dpi", 4,
                        L"CrashReporter.exe, BrisklaneOverlay.exe, helper.exe 외 2개"}}) {
        CString loaded;
        ASSERT_TRUE(loaded.LoadString(c.id));
        std::wstring text = loaded.GetString();
        if (c.names) {
            const size_t at = text.find(L"%s");
            ASSERT_NE(at, std::wstring::npos);
            text.replace(at, 2, c.names);
        }
        HWND message = nullptr;
        auto shower = Show(text.c_str(), &message);
        ASSERT_TRUE(message);
        ::Sleep(300);
        const std::wstring name = c.screenshot + std::to_wstring(dpi);
        uitest::Capture shot = uitest::CaptureWindow(message, name.c_str());
        ASSERT_EQ(shot.width, scaled(486));
        Ink ink = InkIn(shot, RECT{scaled(20), scaled(70), scaled(466), scaled(180)});
        EXPECT_GE(ink.lines, 1) << c.id;
        EXPECT_LE(ink.lines, c.maxLines) << c.id;
        EXPECT_GE(ink.left, scaled(32)) << c.id;
        EXPECT_LE(ink.right, scaled(451)) << c.id;
        EXPECT_GE(ink.top, scaled(75)) << c.id;
        EXPECT_LE(ink.bottom, scaled(174)) << c.id;
        ::PostMessageW(message, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(shower->WaitDone());
    }
}

TEST_F(MessageDialog, OkEnterAndEscAllReturn)
{
    enum How { Button, Enter, Esc };
    for (How how : {Button, Enter, Esc}) {
        HWND message = nullptr;
        auto shower = Show(L"게임 설치 기록을 찾을 수 없습니다", &message);
        ASSERT_TRUE(message) << how;
        if (how == Button) {
            ::PostMessageW(message, WM_COMMAND, MAKEWPARAM(IDC_BTN_OK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(message, IDC_BTN_OK)));
        } else {
            // Keys go to the control with the focus, as the keyboard would deliver them.
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            ::GetGUIThreadInfo(shower->ThreadId(), &info);
            HWND target = info.hwndFocus ? info.hwndFocus : message;
            WPARAM key = how == Enter ? VK_RETURN : VK_ESCAPE;
            ::PostMessageW(target, WM_KEYDOWN, key, 1);
            ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        }
        EXPECT_TRUE(shower->WaitDone()) << how;
        EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(m_owner) != FALSE; })) << how;
    }
}

}  // namespace
