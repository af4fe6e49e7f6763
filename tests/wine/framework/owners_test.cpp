// The framework's owners of handles and threads: each releases what it holds exactly when it says, and
// nothing it has handed over.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <thread>
#include <utility>

#include "framework/controls.h"
#include "framework/gdi.h"
#include "platform/scoped_handle.h"
#include "framework/win_thread.h"

namespace {

// The query fails for a closed handle. Windows may give the same value to a new handle, so the
// answer is only good right after the owner has let go.
bool IsOpenKernelHandle(HANDLE handle)
{
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != FALSE;
}

// GetObjectType gives 0 for a handle that no longer names a GDI object.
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
        // Moving empties the first owner, so of the two destructors at the end of this block only
        // one closes the handle.
        ScopedHandle moved(std::move(owner));
        EXPECT_FALSE(owner.IsValid());
        EXPECT_EQ(moved.Get(), raw);
    }
    EXPECT_FALSE(IsOpenKernelHandle(raw));

    HANDLE kept = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        ScopedHandle owner(kept);
        // After Release the owner holds nothing and its destructor leaves the event open; the test
        // closes it itself.
        EXPECT_EQ(owner.Release(), kept);
    }
    EXPECT_TRUE(IsOpenKernelHandle(kept));
    ::CloseHandle(kept);

    // A failed CreateFileW gives INVALID_HANDLE_VALUE, which is no handle to close.
    ScopedHandle none(::CreateFileW(L"C:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(none.IsValid());
    // Close reports whether it closed something, so an empty owner answers false.
    EXPECT_FALSE(none.Close());
}

TEST(ScopedHandle, RegistryKeysAndSearchesCloseTheirOwnWay)
{
    HKEY raw = nullptr;
    {
        ScopedRegKey key;
        // Receive hands the API a place to write the key to, and the owner closes whatever was put
        // there.
        ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, key.Receive()), ERROR_SUCCESS);
        raw = key.Get();
        ASSERT_TRUE(key.IsValid());
    }
    DWORD subkeys = 0;
    // The raw value was copied out before the owner went; a query on it has to fail now that the
    // key is closed.
    EXPECT_NE(::RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
              ERROR_SUCCESS);

    ScopedFindHandle empty;
    // A search that fails gives INVALID_HANDLE_VALUE and not null, so that is also the empty state
    // of this owner.
    EXPECT_EQ(empty.Get(), INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAW data{};
    HANDLE search = INVALID_HANDLE_VALUE;
    {
        ScopedFindHandle finder(::FindFirstFileW(L"C:\\windows\\*", &data));
        ASSERT_TRUE(finder.IsValid());
        search = finder.Get();
    }
    // The search cannot be continued once its owner has closed it.
    EXPECT_FALSE(::FindNextFileW(search, &data));
}

TEST(GdiObjects, DeletedWithTheirOwnerUnlessDetached)
{
    HGDIOBJ region = nullptr;
    HGDIOBJ font = nullptr;
    {
        CRgn rgn;
        ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 10, 10));
        region = rgn.GetSafeHandle();
        CFont fnt;
        ASSERT_TRUE(fnt.CreateFontIndirect(CLogFont(L"Tahoma", 20, FW_BOLD)));
        font = fnt.GetSafeHandle();
        EXPECT_TRUE(IsLiveGdiObject(region));
        EXPECT_TRUE(IsLiveGdiObject(font));
    }
    EXPECT_FALSE(IsLiveGdiObject(region));
    EXPECT_FALSE(IsLiveGdiObject(font));

    // A region handed on (to SetWindowRgn, say) belongs to whoever took it.
    HRGN detached = nullptr;
    {
        CRgn rgn;
        rgn.CreateRectRgn(0, 0, 4, 4);
        detached = rgn.Detach();
        EXPECT_EQ(rgn.GetSafeHandle(), nullptr);
    }
    EXPECT_TRUE(IsLiveGdiObject(detached));

    // Attaching another deletes the one held; combining leaves both operands to their owners.
    CRgn target;
    // The target now owns the region that was detached above, so nothing else has to delete it.
    target.Attach(detached);
    CRgn other;
    other.CreateRectRgn(2, 2, 8, 8);
    // The target is both an operand and the destination. The squares from 0 to 4 and from 2 to 8
    // overlap only in part, so their union is no rectangle and counts as complex.
    EXPECT_EQ(target.CombineRgn(target, other, RGN_OR), COMPLEXREGION);
    // The point (7, 7) lies only in the second square, so finding it proves that the region was
    // really extended.
    EXPECT_TRUE(::PtInRegion(target, 7, 7));
    HRGN replaced = target.GetSafeHandle();
    // Creating a new region in an owner that already holds one deletes the old one first.
    target.CreateRectRgn(0, 0, 1, 1);
    EXPECT_FALSE(IsLiveGdiObject(replaced));
    EXPECT_TRUE(target.DeleteObject());
    // The first call has emptied the owner, so the second finds nothing to delete.
    EXPECT_FALSE(target.DeleteObject());
}

// Expects an array of two events: it waits for the first and sets the second. The array has to
// stay valid until the second is set. The return value 7 becomes the thread's exit code.
UINT __cdecl WaitThenSignal(LPVOID parameter)
{
    auto* events = static_cast<HANDLE*>(parameter);
    ::WaitForSingleObject(events[0], INFINITE);
    ::SetEvent(events[1]);
    return 7;
}

TEST(WinThread, ACreatorThatOwnsTheObjectCanWaitAndLetGoWhileItRuns)
{
    HANDLE events[2] = {::CreateEventW(nullptr, TRUE, FALSE, nullptr), ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    ASSERT_TRUE(events[0] && events[1]);

    // Started suspended so that m_bAutoDelete can be cleared before the thread runs. Otherwise the
    // thread could end and delete the object while the unique_ptr also owns it.
    CWinThread* thread = AfxBeginThread(WaitThenSignal, events, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_TRUE(thread);
    std::unique_ptr<CWinThread> owned(thread);
    owned->m_bAutoDelete = FALSE;
    EXPECT_NE(owned->ResumeThread(), static_cast<DWORD>(-1));
    // The thread is held up by the first event, so a short wait on it has to time out.
    EXPECT_EQ(::WaitForSingleObject(owned->m_hThread, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    ::SetEvent(events[0]);
    ASSERT_EQ(::WaitForSingleObject(owned->m_hThread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 0;
    ::GetExitCodeThread(owned->m_hThread, &exitCode);
    EXPECT_EQ(exitCode, 7u);

    // Let go while the thread still runs: the thread goes on and ends by itself.
    ::ResetEvent(events[0]);
    ::ResetEvent(events[1]);
    owned.reset(AfxBeginThread(WaitThenSignal, events, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    ASSERT_TRUE(owned);
    owned->m_bAutoDelete = FALSE;
    owned->ResumeThread();
    // Destroys the object while its thread still waits for the first event; only the second event
    // can then tell that the thread went on.
    owned.reset();
    ::SetEvent(events[0]);
    EXPECT_EQ(::WaitForSingleObject(events[1], 5000), static_cast<DWORD>(WAIT_OBJECT_0));

    // The default: the object deletes itself once the function has returned; the caller only starts it.
    ::ResetEvent(events[1]);
    // The first event is still set, so this thread passes straight through. Its object may be gone
    // at any moment, which is why the pointer is tested but not kept.
    ASSERT_TRUE(AfxBeginThread(WaitThenSignal, events));
    EXPECT_EQ(::WaitForSingleObject(events[1], 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    ::CloseHandle(events[0]);
    ::CloseHandle(events[1]);
}

UINT __cdecl ReturnAtOnce(LPVOID)
{
    return 0;
}

// Manual reset keeps an event signalled after a wait, so it can be checked again until the test
// resets it.
ScopedHandle ManualEvent()
{
    return ScopedHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

TEST(JoinableThread, WaitsWithATimeoutAndTellsWhenItHasEnded)
{
    JoinableThread owner;
    // An owner that never started a thread counts as ended, and waiting on it succeeds at once.
    EXPECT_TRUE(owner.HasEnded());
    EXPECT_TRUE(owner.Wait(0));

    const ScopedHandle go = ManualEvent(), done = ManualEvent();
    ASSERT_TRUE(go.IsValid() && done.IsValid());
    HANDLE events[2] = {go.Get(), done.Get()};
    ASSERT_TRUE(owner.Start(WaitThenSignal, events).Ok());
    // A timeout leaves the thread and its owner as they were, so the same owner can be waited on
    // again below.
    EXPECT_FALSE(owner.Wait(50));
    EXPECT_FALSE(owner.HasEnded());
    ::SetEvent(go.Get());
    EXPECT_TRUE(owner.Wait(5000));
    EXPECT_TRUE(owner.HasEnded());
    EXPECT_EQ(::WaitForSingleObject(done.Get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

// Another thread destroys the owner, or starts a second thread on it, while the first is held up; that call
// must not return before the first thread has run to its end.
TEST(JoinableThread, WaitsForItsThreadWhenDestroyedOrStartedAgain)
{
    const ScopedHandle go = ManualEvent(), done = ManualEvent(), returned = ManualEvent();
    ASSERT_TRUE(go.IsValid() && done.IsValid() && returned.IsValid());
    HANDLE events[2] = {go.Get(), done.Get()};
    for (const bool startAgain : {false, true}) {
        SCOPED_TRACE(startAgain ? "started again" : "destroyed");
        ::ResetEvent(go.Get());
        ::ResetEvent(done.Get());
        ::ResetEvent(returned.Get());
        // Called right after the call under test has come back. The done event must already be set
        // by then, so a wait of 0 is enough to prove the order.
        auto noteReturn = [&] {
            EXPECT_EQ(::WaitForSingleObject(done.Get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
            ::SetEvent(returned.Get());
        };
        std::thread holder([&] {
            {
                // The inner block ends the owner's life before the line that notes the return for
                // the destroyed case. For the case started again, the second Start is the call
                // that has to wait, so the return is noted inside the block.
                JoinableThread owner;
                EXPECT_TRUE(owner.Start(WaitThenSignal, events).Ok());
                if (startAgain) {
                    EXPECT_TRUE(owner.Start(ReturnAtOnce, nullptr).Ok());
                    noteReturn();
                }
            }
            if (!startAgain)
                noteReturn();
        });
        // The first thread has not been let go yet, so the holder must still be stuck in its call.
        EXPECT_EQ(::WaitForSingleObject(returned.Get(), 100), static_cast<DWORD>(WAIT_TIMEOUT));
        ::SetEvent(go.Get());
        EXPECT_EQ(::WaitForSingleObject(returned.Get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
        holder.join();
    }
}

TEST(CWnd, TheBoundObjectIsFoundFromAnyThreadUntilTheWindowEnds)
{
    CStatic text;
    // A top-level window: no ID, which would be read as its menu.
    ASSERT_TRUE(text.Create(L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Copied because the object's own handle is cleared when the window is destroyed, and the
    // checks after that still need the value.
    const HWND hWnd = text.m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &text);
    EXPECT_EQ(CWnd::FromHandle(hWnd), &text);
    CWnd* seenElsewhere = nullptr;
    // The lookup runs on a thread that has no windows of its own, and the join makes the result
    // ready to read.
    std::thread([&] { seenElsewhere = CWnd::FromHandlePermanent(hWnd); }).join();
    EXPECT_EQ(seenElsewhere, &text);

    // A second object cannot take a bound window.
    CWnd other;
    EXPECT_FALSE(other.SubclassWindow(hWnd));

    ::DestroyWindow(hWnd);
    EXPECT_EQ(text.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // The permanent lookup answers null for a handle bound to no object, while FromHandle still
    // supplies a wrapper; it must not be the object that was bound before.
    CWnd* wrapper = CWnd::FromHandle(hWnd);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(wrapper, &text);
}

}  // namespace
