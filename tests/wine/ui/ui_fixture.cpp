/*
 * Lets a test thread work with windows that live on another thread, and turns what the screen
 * shows into pixels. A Runner executes a modal body on its own thread, while the test polls with
 * WaitFor for the thread's windows and for its end. Captures are read from the screen, repeated
 * until the picture stands still, and written as bitmaps if they have a name.
 */
#include "ui_fixture.h"

#include <cstdio>
#include <utility>

namespace uitest {

// The predicate is tested before the clock, so a timeout of 0 still gives it one look and a
// condition that already holds returns true at once.
bool WaitFor(const std::function<bool()>& pred, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!pred()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 0x20, or 32 ms.
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::Sleep(10);
    }
    return true;
}

// A named CALLBACK function: a lambda does not convert to the stdcall callback of the 32-bit build.
static BOOL CALLBACK CollectVisibleTopLevel(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd) && !(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

std::vector<HWND> ThreadWindows(DWORD threadId)
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(threadId, CollectVisibleTopLevel, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

Runner::Runner(std::function<void()> body)
    : m_thread([this, body] {
          // Set from inside the thread before the body runs; WaitWindow treats an ID of 0 as not
          // started and keeps polling.
          m_threadId = ::GetCurrentThreadId();
          body();
          // Set last, so that Done() means the body has returned and a join has next to nothing
          // left to wait for.
          m_done = true;
      })
{}

Runner::~Runner()
{
    // A dialog still open here would keep the thread forever: ask it to end before joining.
    if (!WaitDone(0)) {
        for (HWND hWnd : ThreadWindows(ThreadId()))
            ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
        WaitDone();
    }
    if (Done())
        m_thread.join();
    else
        m_thread.detach();
}

// Returns the first visible top-level window of the thread, or null if none appears in time, which
// callers must check.
HWND Runner::WaitWindow(DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitFor(
        [&] {
            if (!ThreadId())
                return false;
            std::vector<HWND> windows = ThreadWindows(ThreadId());
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

namespace {

void WriteBmp(const Capture& capture, const wchar_t* path)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 486 needs 1458 and gets 1460.
    int stride = (capture.width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = capture.width;
    info.biHeight = capture.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * capture.height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* out = _wfopen(path, L"wb");
    if (!out)
        return;
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info, sizeof(info), 1, out);
    std::vector<unsigned char> row(static_cast<size_t>(stride), 0);
    // A positive biHeight means the bottom row comes first in the file.
    for (int y = capture.height - 1; y >= 0; --y) {
        for (int x = 0; x < capture.width; ++x) {
            unsigned p = capture.At(x, y);
            // The file wants blue, green, red: 0x112233 is stored as 33 22 11.
            row[x * 3 + 0] = static_cast<unsigned char>(p & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>((p >> 16) & 0xFF);
        }
        fwrite(row.data(), row.size(), 1, out);
    }
    fclose(out);
}

// The window's rectangle as the screen shows it now.
Capture ReadScreen(const RECT& rc)
{
    Capture capture;
    capture.width = rc.right - rc.left;
    capture.height = rc.bottom - rc.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = capture.width;
    // A negative height makes the rows run from the top down, so the copied pixels start at the
    // upper left corner.
    info.bmiHeader.biHeight = -capture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, capture.width, capture.height, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    // The bits belong to the DIB section, so they are copied out before DeleteObject frees them.
    const unsigned* src = static_cast<const unsigned*>(bits);
    capture.pixels.assign(src, src + static_cast<size_t>(capture.width) * capture.height);
    // The top byte carries no colour; cleared, it cannot make two equal pictures compare as
    // different.
    for (unsigned& p : capture.pixels)
        p &= 0xFFFFFF;
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return capture;
}

}  // namespace

Capture CaptureWindow(HWND hWnd, const wchar_t* name, Painting painting)
{
    // Let the window and its children finish painting first. The window belongs to another thread, whose
    // painting this thread cannot wait for, and on a loaded machine the display lags further behind: the
    // screen is read until two looks 100 ms apart agree (3 s at most).
    if (painting == Painting::Redraw)
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(200);
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    Capture capture = ReadScreen(rc);
    for (int look = 0; look < 30; ++look) {
        ::Sleep(100);
        ::GetWindowRect(hWnd, &rc);
        // The rectangle was fetched again, so a window that moves or is resized between looks is
        // followed.
        Capture again = ReadScreen(rc);
        const bool settled
            = again.width == capture.width && again.height == capture.height && again.pixels == capture.pixels;
        // Each look is compared with the one just before it; if none ever agree, the last one is
        // returned.
        capture = std::move(again);
        if (settled)
            break;
    }
    if (name) {
        ::CreateDirectoryW(L"C:\\artifacts", nullptr);
        WriteBmp(capture, (std::wstring(L"C:\\artifacts\\") + name + L".bmp").c_str());
    }
    return capture;
}

// The child's rectangle in its parent's client coordinates, the system in which the tests state
// their expected places.
RECT ChildRect(HWND hChild)
{
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

}  // namespace uitest
