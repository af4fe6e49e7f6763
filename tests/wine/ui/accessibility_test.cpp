// What a screen reader and a keyboard user get from the two dialogs: names, titles, the progress value, the
// focus and the Tab order, and a focus mark only once the keyboard is in use.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "resource.h"
#include "ui/derovavuruv_dlg.h"
#include "ui/msg_dlg.h"
#include "ui_fixture.h"
#include "worker/uninstall_messages.h"

using uitest::ChildRect;
using uitest::Runner;
using uitest::WaitFor;

namespace {

using namespace derovavuruv;

std::wstring WindowText(HWND hWnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hWnd, text, 256);
    return text;
}

// The dialog thread's focus, as a screen reader asks for it.
HWND FocusOf(DWORD threadId)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

// The name, value and role that oleacc gives a screen reader for the window itself (CHILDID_SELF); empty
// where oleacc has none.
struct Accessible {
    std::wstring name, value;
    long role = 0;
};
Accessible AccessibleOf(HWND hWnd)
{
    Accessible result;
    HMODULE oleacc = ::LoadLibraryW(L"oleacc.dll");
    HMODULE oleaut = ::LoadLibraryW(L"oleaut32.dll");
    using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    using FreeString = void(WINAPI*)(BSTR);
    auto fromWindow
        = reinterpret_cast<FromWindow>(reinterpret_cast<void*>(::GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    auto freeString = reinterpret_cast<FreeString>(reinterpret_cast<void*>(::GetProcAddress(oleaut, "SysFreeString")));
    IAccessible* accessible = nullptr;
    if (!fromWindow || !freeString
        || FAILED(fromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&accessible))))
        return result;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &text)) && text)
        result.name = text;
    freeString(text);
    text = nullptr;
    if (SUCCEEDED(accessible->get_accValue(self, &text)) && text)
        result.value = text;
    freeString(text);
    VARIANT role{};
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4)
        result.role = role.lVal;
    accessible->Release();
    return result;
}

// Value changes of one window, counted by an out-of-context hook, which hears of them through this
// thread's message queue.
HWND g_valueChangeSource = nullptr;
int g_valueChanges = 0;
void CALLBACK CountValueChange(HWINEVENTHOOK, DWORD, HWND hWnd, LONG idObject, LONG, DWORD, DWORD)
{
    if (hWnd == g_valueChangeSource && idObject == OBJID_CLIENT)
        ++g_valueChanges;
}
void PumpFor(DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < milliseconds) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::Sleep(10);
    }
}

struct RunningMainDialog {
    Runner runner{[] {
        CDeRovavuruvDlg dlg;
        dlg.DoModal();
    }};
    HWND hWnd = runner.WaitWindow();
    ~RunningMainDialog()
    {
        if (hWnd)
            ::PostMessageW(hWnd, WM_UNINSTALL_CLOSE, 0, 0);
        runner.WaitDone();
    }
};

struct NamedControl {
    const char* what;
    int id, x, y;
    const wchar_t* name;
};
const NamedControl kNamed[] = {
    {"cross", IDC_BTN_CLOSE, 725, 18, L"닫기"},
    {"minimise", IDC_BTN_MINIMIZE, 677, 24, L"최소화"},
    {"question", IDC_TXT_QUESTION, 44, 136, L"정말 Brisklane 런처를 삭제하시겠어요?"},
    {"note", IDC_TXT_NOTE, 44, 166, L"아직 많은 흥미로운 콘텐츠를 함께 나누지 못했는데…"},
    {"confirm", IDC_BTN_UNINSTALL, 570, 336, L"삭제"},
    {"cancel", IDC_BTN_CLOSE, 380, 336, L"취소"},
    {"farewell", IDC_TXT_FAREWELL, 35, 350, L"다음 만남을 기대할게요."},
    {"finish", IDC_BTN_CLOSE, 570, 336, L"안녕히 가세요"},
};

HWND Named(HWND hDlg, const std::string& what)
{
    for (const NamedControl& c : kNamed)
        if (what == c.what) {
            // Confirm and finish share a place: the finish button is the later, hidden one.
            HWND found = nullptr;
            for (HWND child = ::GetWindow(hDlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                RECT rc = ChildRect(child);
                if (::GetDlgCtrlID(child) == c.id && rc.left == c.x && rc.top == c.y
                    && (c.id != IDC_BTN_CLOSE || c.x != 570 || WindowText(child) == c.name))
                    found = child;
            }
            return found;
        }
    return nullptr;
}

TEST(Accessibility, EveryButtonAndTextOfTheMainDialogHasItsKoreanName)
{
    RunningMainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    EXPECT_EQ(L"Brisklane 런처 제거 프로그램", WindowText(dlg.hWnd));
    for (const NamedControl& c : kNamed) {
        HWND control = Named(dlg.hWnd, c.what);
        ASSERT_TRUE(control) << c.what;
        EXPECT_EQ(c.name, WindowText(control)) << c.what;
        // What oleacc gives a screen reader for it.
        EXPECT_EQ(c.name, AccessibleOf(control).name) << c.what;
    }
}

TEST(Accessibility, TheProgressBarReportsItsValueAsTheRemovalGoesOn)
{
    RunningMainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    HWND bar = ::GetDlgItem(dlg.hWnd, IDC_PROGRESS);
    ASSERT_TRUE(bar);
    g_valueChangeSource = bar;
    g_valueChanges = 0;
    HWINEVENTHOOK hook
        = ::SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, CountValueChange,
                            ::GetCurrentProcessId(), dlg.runner.ThreadId(), WINEVENT_OUTOFCONTEXT);
    ASSERT_TRUE(hook);
    ::PostMessageW(dlg.hWnd, WM_UNINSTALL_STATE, UNINSTALL_RUNNING, 0);
    // The native control's range and position are what a screen reader reads as the value.
    struct Step {
        WPARAM handled;
        LPARAM listed;
        const wchar_t* percent;
    };
    for (Step step : {Step{10, 40, L"25%"}, Step{30, 40, L"75%"}, Step{100, 100, L"100%"}}) {
        ::PostMessageW(dlg.hWnd, WM_UNINSTALL_PROGRESS, step.handled, step.listed);
        auto pos = [&] { return static_cast<WPARAM>(::SendMessageW(bar, PBM_GETPOS, 0, 0)); };
        EXPECT_TRUE(WaitFor([&] { return pos() == step.handled; }, 2000)) << pos();
        PumpFor(300);
        EXPECT_EQ(step.listed, static_cast<LPARAM>(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0)));
        // Where oleacc has a proxy for progress bars (Windows; Wine's answers as a plain client), its value.
        Accessible accessible = AccessibleOf(bar);
        if (accessible.role == ROLE_SYSTEM_PROGRESSBAR) {
            EXPECT_EQ(step.percent, accessible.value);
        }
    }
    // Each new position is announced to screen readers as a change of the bar's value.
    EXPECT_GE(g_valueChanges, 3);
    ::UnhookWinEvent(hook);
}

TEST(Accessibility, CancelHasTheFocusAndTabGoesInReadingOrder)
{
    RunningMainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    const DWORD thread = dlg.runner.ThreadId();
    EXPECT_TRUE(WaitFor([&] { return FocusOf(thread) == Named(dlg.hWnd, "cancel"); })) << "the safe choice first";
    // WM_NEXTDLGCTL is what Tab and Shift+Tab do in the dialog manager.
    for (const char* next : {"confirm", "minimise", "cross", "cancel"}) {
        ::PostMessageW(dlg.hWnd, WM_NEXTDLGCTL, 0, FALSE);
        EXPECT_TRUE(WaitFor([&] { return FocusOf(thread) == Named(dlg.hWnd, next); }, 2000)) << next;
    }
    ::PostMessageW(dlg.hWnd, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(thread) == Named(dlg.hWnd, "cross"); }, 2000)) << "Shift+Tab";

    // Removing: the bar, whose value a screen reader then follows.
    ::PostMessageW(dlg.hWnd, WM_UNINSTALL_STATE, UNINSTALL_RUNNING, 0);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(thread) == ::GetDlgItem(dlg.hWnd, IDC_PROGRESS); }, 2000));
    // Finished: the finish button has the focus, so that Enter says goodbye.
    ::PostMessageW(dlg.hWnd, WM_UNINSTALL_STATE, UNINSTALL_SUCCEEDED, 0);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(thread) == Named(dlg.hWnd, "finish"); }, 2000));
}

TEST(Accessibility, TheFocusMarkShowsOnlyOnceTheKeyboardIsInUse)
{
    RunningMainDialog dlg;
    ASSERT_TRUE(dlg.hWnd);
    const DWORD thread = dlg.runner.ThreadId();
    ASSERT_TRUE(WaitFor([&] { return FocusOf(thread) == Named(dlg.hWnd, "cancel"); }));
    const uitest::Capture mouse = uitest::CaptureWindow(dlg.hWnd);
    // What the dialog manager sends when Tab or an arrow key is pressed; then the window as it repaints itself
    // for the change, with nothing else repainted: a label drawn again over itself would look bolder.
    ::SendMessageW(dlg.hWnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    const uitest::Capture keyboard
        = uitest::CaptureWindow(dlg.hWnd, L"main_focus_mark_on_cancel", uitest::Painting::AsShown);
    ASSERT_EQ(mouse.pixels.size(), keyboard.pixels.size());
    int changedInCancel = 0, changedElsewhere = 0;
    for (int y = 0; y < mouse.height; ++y)
        for (int x = 0; x < mouse.width; ++x)
            if (mouse.At(x, y) != keyboard.At(x, y))
                ++(x >= 380 && x < 540 && y >= 336 && y < 384 ? changedInCancel : changedElsewhere);
    EXPECT_GT(changedInCancel, 100) << "no focus mark on 취소";
    EXPECT_EQ(0, changedElsewhere);

    // The small caption glyphs have no room for a ring: the focused one turns pink.
    ::PostMessageW(dlg.hWnd, WM_NEXTDLGCTL, 0, FALSE);
    ::PostMessageW(dlg.hWnd, WM_NEXTDLGCTL, 0, FALSE);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(thread) == Named(dlg.hWnd, "minimise"); }, 2000));
    auto pinkPixels = [&](const uitest::Capture& focused, const RECT& glyph) {
        int pink = 0;
        for (int y = glyph.top; y < glyph.bottom; ++y)
            for (int x = glyph.left; x < glyph.right; ++x)
                if (focused.At(x, y) != mouse.At(x, y) && (focused.At(x, y) >> 16) > 0xC0
                    && ((focused.At(x, y) >> 8) & 0xFF) < 0xA0)
                    ++pink;
        return pink;
    };
    const uitest::Capture minimise = uitest::CaptureWindow(dlg.hWnd, L"main_focus_mark_on_minimise");
    EXPECT_GT(pinkPixels(minimise, RECT{677, 24, 694, 28}), 20) << "the focused minimise glyph is not pink";
    ::PostMessageW(dlg.hWnd, WM_NEXTDLGCTL, 0, FALSE);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(thread) == Named(dlg.hWnd, "cross"); }, 2000));
    const uitest::Capture cross = uitest::CaptureWindow(dlg.hWnd, L"main_focus_mark_on_cross");
    EXPECT_GT(pinkPixels(cross, RECT{725, 18, 740, 34}), 10) << "the focused cross is not pink";
}

TEST(Accessibility, TheMessageHasATitleItsTextAndANamedButton)
{
    HWND message = nullptr;
    Runner runner([] { ShowSkinMessage(L"프로그램이 실행 중입니다.", nullptr); });
    message = runner.WaitWindow();
    ASSERT_TRUE(message);
    EXPECT_EQ(L"알림", WindowText(message));
    HWND ok = ::GetDlgItem(message, IDC_BTN_OK);
    EXPECT_EQ(L"확인", WindowText(ok));
    EXPECT_EQ(L"프로그램이 실행 중입니다.", WindowText(::GetDlgItem(message, IDC_TXT_MESSAGE)));
    EXPECT_TRUE(WaitFor([&] { return FocusOf(runner.ThreadId()) == ok; }));
    ::PostMessageW(message, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(runner.WaitDone());
}

}  // namespace
