// The main window at other DPIs: the real program started at a system DPI set in the prefix, and the
// dialog rescaled in place by WM_DPICHANGED, as when it is moved to a monitor of another DPI. Screenshots
// of each go to the artefacts.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "resource.h"
#include "skin/portable/dpi_scale.h"
#include "ui/derovavuruv_dlg.h"
#include "ui_fixture.h"
#include "worker/uninstall_messages.h"

using derovavuruv::skin::ScaleToDpi;
using uitest::ChildRect;
using uitest::Runner;
using uitest::WaitFor;

namespace {

using namespace derovavuruv;

// Every control of the asking state at 96 DPI; a size of 0 means "as large as its text".
struct Place {
    const char* name;
    int id, x, y, width, height;
};
const Place kAsking[] = {
    {"cross", IDC_BTN_CLOSE, 725, 18, 15, 16},         {"minimise", IDC_BTN_MINIMIZE, 677, 24, 17, 4},
    {"question", IDC_TXT_QUESTION, 44, 136, 0, 0},     {"note", IDC_TXT_NOTE, 44, 166, 0, 0},
    {"confirm", IDC_BTN_UNINSTALL, 570, 336, 160, 48}, {"cancel", IDC_BTN_CLOSE, 380, 336, 160, 48},
};

// What the window looks like at dpi: its size, its outline and every control of the asking state at
// its place, scaled from 96 DPI.
void ExpectScaledTo(HWND hWnd, UINT dpi)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    const int width = ScaleToDpi(760, dpi), height = ScaleToDpi(424, dpi);
    EXPECT_EQ(width, rc.right - rc.left) << dpi;
    EXPECT_EQ(height, rc.bottom - rc.top) << dpi;

    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(hWnd, rgn)) << dpi;
    RECT box;
    ::GetRgnBox(rgn, &box);
    EXPECT_EQ(width, box.right) << dpi;
    EXPECT_EQ(height, box.bottom) << dpi;
    // The rounded corners are cut, over as many pixels as the DPI makes of them.
    for (POINT corner : {POINT{0, 0}, POINT{width - 1, 0}, POINT{0, height - 1}, POINT{width - 1, height - 1}})
        EXPECT_FALSE(::PtInRegion(rgn, corner.x, corner.y)) << dpi << " " << corner.x << "," << corner.y;
    EXPECT_TRUE(::PtInRegion(rgn, width / 2, height / 2)) << dpi;
    EXPECT_TRUE(::PtInRegion(rgn, ScaleToDpi(5, dpi), 0)) << dpi;
    ::DeleteObject(rgn);

    for (const Place& place : kAsking) {
        HWND control = nullptr;
        for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT at = ChildRect(child);
            if (::GetDlgCtrlID(child) == place.id && ::IsWindowVisible(child) && at.left == ScaleToDpi(place.x, dpi)
                && at.top == ScaleToDpi(place.y, dpi))
                control = child;
        }
        ASSERT_TRUE(control) << place.name << " at " << dpi;
        RECT at = ChildRect(control);
        if (place.width) {
            EXPECT_EQ(ScaleToDpi(place.width, dpi), at.right - at.left) << place.name << " at " << dpi;
            EXPECT_EQ(ScaleToDpi(place.height, dpi), at.bottom - at.top) << place.name << " at " << dpi;
        } else {
            // The font grows with the DPI, and the label with it.
            EXPECT_GT(at.right - at.left, ScaleToDpi(200, dpi)) << place.name << " at " << dpi;
            EXPECT_GT(at.bottom - at.top, ScaleToDpi(18, dpi)) << place.name << " at " << dpi;
            EXPECT_LT(at.bottom - at.top, ScaleToDpi(60, dpi)) << place.name << " at " << dpi;
        }
    }
}

struct TopLevelSearch {
    DWORD processId;
    int childId;  // a control the window has
    HWND found;
};

// A named CALLBACK function: a lambda does not convert to the stdcall callback of the 32-bit build.
BOOL CALLBACK FindVisibleOfProcess(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<TopLevelSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == search->processId && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, search->childId)) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindowOf(DWORD processId, int childId)
{
    TopLevelSearch search{processId, childId, nullptr};
    WaitFor([&] { return !::EnumWindows(FindVisibleOfProcess, reinterpret_cast<LPARAM>(&search)) && search.found; },
            20000);
    return search.found;
}

// A screenshot, where the screen can hold the window: a screen smaller than the window (the bench's
// 1280 × 1024 at 192 DPI, say; winebench's is 2560 × 1600) shows it in part, and under Wine not at all.
void CaptureIfOnScreen(HWND hWnd, const std::wstring& name)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    if (rc.right - rc.left <= ::GetSystemMetrics(SM_CXSCREEN) && rc.bottom - rc.top <= ::GetSystemMetrics(SM_CYSCREEN))
        uitest::CaptureWindow(hWnd, name.c_str());
    else
        std::printf("no screenshot %ls: the screen is smaller than the window\n", name.c_str());
}

// The system DPI that programs started from now on see, as Wine reads it at a program's start.
void SetSystemDpi(DWORD dpi)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                &key, nullptr));
    ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
    ::RegCloseKey(key);
}

TEST(Dpi, TheProgramScalesItsWindowToTheSystemDpi)
{
    // Coordinates of other processes' windows as they are on the screen. (Windows 10's call, looked up:
    // the tests build for Windows 7; -3 is DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE.)
    using SetContext = HANDLE(WINAPI*)(HANDLE);
    if (auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext"))))
        set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)));
    for (UINT dpi : {96u, 120u, 144u, 192u}) {
        SetSystemDpi(dpi);
        wchar_t commandLine[] = L"\"C:\\bench\\DeRovavuruv.exe\" -runbin";
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(::CreateProcessW(L"C:\\bench\\DeRovavuruv.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                                     nullptr, &si, &pi))
            << ::GetLastError();
        const DWORD started = ::GetTickCount();
        HWND main = WaitForWindowOf(pi.dwProcessId, IDC_BTN_UNINSTALL);
        EXPECT_TRUE(main) << dpi;
        if (main) {
            // For the record only: the pictures are resampled at any DPI but 96.
            std::printf("%u DPI: window shown %lu ms after the start\n", dpi,
                        static_cast<unsigned long>(::GetTickCount() - started));
            ::Sleep(500);
            ExpectScaledTo(main, dpi);
            CaptureIfOnScreen(main, L"main_dpi" + std::to_wstring(dpi));
            // The message dialog too: without an install record in this prefix, 삭제 brings it up.
            ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_BTN_UNINSTALL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(main, IDC_BTN_UNINSTALL)));
            HWND message = WaitForWindowOf(pi.dwProcessId, IDC_BTN_OK);
            EXPECT_TRUE(message) << dpi;
            if (message) {
                ::Sleep(500);
                RECT rc;
                ::GetWindowRect(message, &rc);
                EXPECT_EQ(ScaleToDpi(486, dpi), rc.right - rc.left) << dpi;
                EXPECT_EQ(ScaleToDpi(272, dpi), rc.bottom - rc.top) << dpi;
                RECT ok = ChildRect(::GetDlgItem(message, IDC_BTN_OK));
                EXPECT_EQ(ScaleToDpi(295, dpi), ok.left) << dpi;
                EXPECT_EQ(ScaleToDpi(193, dpi), ok.top) << dpi;
                CaptureIfOnScreen(message, L"message_dpi" + std::to_wstring(dpi));
                ::PostMessageW(message, WM_COMMAND, IDOK, 0);
                WaitFor([&] { return !::IsWindow(message); });
            }
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        }
        if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
            ::TerminateProcess(pi.hProcess, 1);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    SetSystemDpi(96);
}

// The end-of-run messages at 192 DPI: this suite started again at that DPI runs the message test that checks
// and captures them (at 96 the suite's own run does).
TEST(Dpi, TheEndOfRunMessagesFitTheirBoxAt192Dpi)
{
    SetSystemDpi(192);
    wchar_t self[MAX_PATH] = {};
    ASSERT_TRUE(::GetModuleFileNameW(nullptr, self, MAX_PATH));
    std::wstring commandLine = L"\"" + std::wstring(self)
        + L"\" --gtest_brief=1 --gtest_filter=MessageDialog.EndOfRunMessagesFitTheirBoxAtThisDpi";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const BOOL started
        = ::CreateProcessW(self, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (!started)
        SetSystemDpi(96);
    ASSERT_TRUE(started) << ::GetLastError();
    EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
    SetSystemDpi(96);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(pi.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u) << "the message test failed at 192 DPI (its output is above)";
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    EXPECT_EQ(::GetFileAttributesW(L"C:\\artifacts\\message_stayed_dpi192.bmp") != INVALID_FILE_ATTRIBUTES, true)
        << "the child did not run at 192 DPI";
}

TEST(Dpi, AMoveToAMonitorOfAnotherDpiRescalesAndComesBackPixelForPixel)
{
    Runner runner([] {
        CDeRovavuruvDlg dlg;
        dlg.DoModal();
    });
    HWND hWnd = runner.WaitWindow();
    ASSERT_TRUE(hWnd);
    const uitest::Capture before = uitest::CaptureWindow(hWnd);

    for (UINT dpi : {192u, 120u, 96u}) {
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        // The rectangle the system suggests: the same corner, the size at the new DPI.
        RECT suggested{rc.left, rc.top, rc.left + ScaleToDpi(760, dpi), rc.top + ScaleToDpi(424, dpi)};
        ::SendMessageW(hWnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        ExpectScaledTo(hWnd, dpi);
        RECT after;
        ::GetWindowRect(hWnd, &after);
        EXPECT_EQ(rc.left, after.left);
        EXPECT_EQ(rc.top, after.top);
    }
    const uitest::Capture back = uitest::CaptureWindow(hWnd);
    EXPECT_TRUE(before.pixels == back.pixels) << "not the same picture after returning to 96 DPI";
    ::PostMessageW(hWnd, WM_UNINSTALL_CLOSE, 0, 0);
    EXPECT_TRUE(runner.WaitDone());
}

}  // namespace
