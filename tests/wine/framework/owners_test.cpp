// The framework's owners of handles and threads, each releasing what it holds exactly when it says and
// nothing it has handed over, and the binding of windows to their objects.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <utility>

#include "framework/controls.h"
#include "framework/gdi.h"
#include "framework/thread.h"
#include "platform/scoped_handle.h"

namespace {

namespace frame = derovavuruv::frame;

bool IsOpenKernelHandle(HANDLE handle)
{
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != FALSE;
}

bool IsLiveGdiObject(HGDIOBJ object)
{
    return ::GetObjectType(object) != 0;
}

TEST(ScopedHandle, ClosesOnceAndNotWhatItHandedOver)
{
    HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(raw);
    {
        ScopedHandle owner(raw);
        ScopedHandle moved(std::move(owner));
        EXPECT_FALSE(owner.IsValid());
        EXPECT_EQ(moved.Get(), raw);
    }
    EXPECT_FALSE(IsOpenKernelHandle(raw));

    HANDLE kept = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        ScopedHandle owner(kept);
        EXPECT_EQ(owner.Release(), kept);
    }
    EXPECT_TRUE(IsOpenKernelHandle(kept));
    ::CloseHandle(kept);

    // A failed CreateFileW gives INVALID_HANDLE_VALUE, which is no handle to close.
    ScopedHandle none(::CreateFileW(L"C:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.Close());
}

TEST(ScopedHandle, RegistryKeysAndSearchesCloseTheirOwnWay)
{
    HKEY raw = nullptr;
    {
        ScopedRegKey key;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, key.Receive()), ERROR_SUCCESS);
        raw = key.Get();
        ASSERT_TRUE(key.IsValid());
    }
    DWORD subkeys = 0;
    EXPECT_NE(::RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              ERROR_SUCCESS);

    ScopedFindHandle empty;
    EXPECT_EQ(empty.Get(), INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAW data{};
    HANDLE search = INVALID_HANDLE_VALUE;
    {
        ScopedFindHandle finder(::FindFirstFileW(L"C:\\windows\\*", &data));
        ASSERT_TRUE(finder.IsValid());
        search = finder.Get();
    }
    EXPECT_FALSE(::FindNextFileW(search, &data));
}

TEST(GdiObjects, DeletedWithTheirOwnerUnlessDetached)
{
    HGDIOBJ region = nullptr;
    HGDIOBJ font = nullptr;
    {
        frame::Region rgn;
        ASSERT_TRUE(rgn.CreateRect(0, 0, 10, 10));
        region = rgn.Handle();
        frame::Font fnt;
        ASSERT_TRUE(fnt.Create(frame::FontSpec(L"Tahoma", 20, FW_BOLD)));
        font = fnt.Handle();
        EXPECT_TRUE(IsLiveGdiObject(region));
        EXPECT_TRUE(IsLiveGdiObject(font));
    }
    EXPECT_FALSE(IsLiveGdiObject(region));
    EXPECT_FALSE(IsLiveGdiObject(font));

    // A region handed on (to SetWindowRgn, say) belongs to whoever took it.
    HRGN detached = nullptr;
    {
        frame::Region rgn;
        rgn.CreateRect(0, 0, 4, 4);
        detached = rgn.Detach();
        EXPECT_EQ(rgn.Handle(), nullptr);
    }
    EXPECT_TRUE(IsLiveGdiObject(detached));

    // Attaching another deletes the one held; combining leaves both operands to their owners.
    frame::Region target;
    target.Attach(detached);
    frame::Region other;
    other.CreateRect(2, 2, 8, 8);
    EXPECT_EQ(target.Combine(target, other, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(::PtInRegion(target, 7, 7));
    HRGN replaced = target.Handle();
    target.CreateRect(0, 0, 1, 1);
    EXPECT_FALSE(IsLiveGdiObject(replaced));
    EXPECT_TRUE(target.Delete());
    EXPECT_FALSE(target.Delete());
}

TEST(Thread, JoinsWheneverItLetsGoOfItsThread)
{
    HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(go);
    std::atomic<int> ended{0};
    // Slow to end once released: an owner that did not wait would return before it has.
    auto body = [&] {
        ::WaitForSingleObject(go, INFINITE);
        ::Sleep(100);
        ++ended;
    };

    frame::Thread idle;
    EXPECT_FALSE(idle.Started());
    EXPECT_TRUE(idle.Wait(0));
    {
        frame::Thread thread;
        ASSERT_TRUE(thread.Start(body));
        EXPECT_TRUE(thread.Started());
        EXPECT_FALSE(thread.Wait(50));
        ::SetEvent(go);
    }
    EXPECT_EQ(ended.load(), 1);

    // Moved onto, started again, or moved away and then destroyed: each waits for the thread it lets go of.
    frame::Thread thread;
    ASSERT_TRUE(thread.Start(body));
    thread = frame::Thread();
    EXPECT_EQ(ended.load(), 2);
    ASSERT_TRUE(thread.Start(body));
    ASSERT_TRUE(thread.Start(body));
    EXPECT_EQ(ended.load(), 3);
    {
        frame::Thread moved(std::move(thread));
        EXPECT_FALSE(thread.Started());
    }
    EXPECT_EQ(ended.load(), 4);
    ::CloseHandle(go);
}

TEST(Window, TheBoundObjectIsFoundFromAnyThreadUntilTheWindowEnds)
{
    frame::StaticText text;
    // A top-level window: no ID, which would be read as its menu.
    ASSERT_TRUE(text.Create(L"", WS_POPUP, frame::Rect(0, 0, 10, 10), nullptr, 0));
    const HWND handle = text.Handle();
    EXPECT_EQ(frame::Window::Bound(handle), &text);
    EXPECT_EQ(frame::Window::FromHandle(handle), &text);
    frame::Window* seenElsewhere = nullptr;
    std::thread([&] { seenElsewhere = frame::Window::Bound(handle); }).join();
    EXPECT_EQ(seenElsewhere, &text);

    // A second object cannot take a bound window.
    frame::Window other;
    EXPECT_FALSE(other.Bind(handle));

    ::DestroyWindow(handle);
    EXPECT_EQ(text.Handle(), nullptr);
    EXPECT_EQ(frame::Window::Bound(handle), nullptr);
    frame::Window* wrapper = frame::Window::FromHandle(handle);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(wrapper, &text);
}

}  // namespace
