// Shared by the dialog tests: a dialog running modally on a thread of its own, as the program runs it on
// the main thread while the test thread watches; window lookup, polling, screen captures.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

// Polls until pred holds or the time is up; the dialogs answer posted messages in their own time.
bool WaitFor(const std::function<bool()>& pred, DWORD timeoutMs = 5000);

// The visible top-level windows of one thread, in z-order.
std::vector<HWND> ThreadWindows(DWORD threadId);

// Runs body on a new thread and records when it has returned, so that a test can wait with a timeout
// instead of hanging on a dialog that does not end.
class Runner {
public:
    explicit Runner(std::function<void()> body);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    DWORD ThreadId() const { return m_threadId.load(); }
    bool Done() const { return m_done.load(); }
    bool WaitDone(DWORD timeoutMs = 5000)
    {
        return WaitFor([this] { return Done(); }, timeoutMs);
    }
    // The thread's first visible top-level window; null when none appeared in time.
    HWND WaitWindow(DWORD timeoutMs = 5000);

private:
    std::atomic<DWORD> m_threadId{0};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// The window's rectangle on screen, copied from the screen (what the user sees, labels drawn over the
// picture included), as rows of 0xRRGGBB. Also written as a 24-bit BMP to C:\artifacts\<name>.bmp when
// a name is given. Painting: Redraw has the whole window repainted first; AsShown reads what the window
// has painted by itself since the last change, as a user sees it.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
    unsigned At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
enum class Painting { Redraw, AsShown };
Capture CaptureWindow(HWND hWnd, const wchar_t* name = nullptr, Painting painting = Painting::Redraw);

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND hChild);

}  // namespace uitest
