/*
 * Drives real skin buttons inside a modal TestDialog with synthetic mouse, focus and key messages,
 * then checks their state and what the parent heard. Each test hands its body to the dialog and
 * starts it with DoModal, because the buttons need a live parent window. The messages are sent,
 * not posted, so every step has been handled when the next line checks it. The steps build on one
 * another: click counts and check states carry over to the end of a body.
 */
#include <gtest/gtest.h>

#include <memory>

#include "resource.h"
#include "skin/skin_button.h"
#include "skin_fixture.h"

namespace {

using namespace derovavuruv;

// Both the control IDs and the keys under which the dialog records clicks and check states.
constexpr int kPushID = IDC_BTN_OK, kCheckID = IDC_BTN_UNINSTALL;

// Mouse messages with the real cursor where they say it is: the button asks the shape under the cursor.
struct Mouse {
    // Not owned; the button must outlive this helper.
    CSkinButton* button;
    void Send(UINT message, int x, int y)
    {
        // The message carries client coordinates but the cursor is set in screen coordinates. It
        // has to move before the message goes out, or the button would test its shape at the old
        // position.
        POINT screen{x, y};
        ::ClientToScreen(button->m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        // A move carries no button flag even in the middle of a drag, so whether a press is going
        // on must come from the button's own state.
        button->SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    bool Pushed() const { return (button->SendMessage(BM_GETSTATE) & BST_PUSHED) != 0; }
};

TEST(SkinButton, PushButtonFollowsTheMouse)
{
    TestDialog dialog(IDB_MSG_MASK, IDB_MSG_BK, [](TestDialog& dlg) {
        // No size is passed; the 160 x 48 checked below is that of the face bitmap.
        std::unique_ptr<CSkinButton> button = CreateSkinButton(&dlg, {kPushID, 295, 193, IDB_BTN_OK, IDB_BTN_OK_MASK});
        CRect rc;
        button->GetClientRect(&rc);
        EXPECT_EQ(rc.Width(), 160);
        EXPECT_EQ(rc.Height(), 48);
        Mouse mouse{button.get()};

        mouse.Send(WM_MOUSEMOVE, 80, 24);
        EXPECT_TRUE(button->IsHovering());
        mouse.Send(WM_LBUTTONDOWN, 80, 24);
        EXPECT_FALSE(button->IsHovering());  // pressing ends hovering
        EXPECT_TRUE(button->IsLButtonDown());
        // With the capture, moves beyond the button's edge still reach it, which the drag below
        // depends on.
        EXPECT_EQ(::GetCapture(), button->m_hWnd);
        EXPECT_TRUE(mouse.Pushed());

        // The button is 160 wide, so x = 200 is outside. It stops looking pushed, but the press
        // goes on.
        mouse.Send(WM_MOUSEMOVE, 200, 24);  // dragged out
        EXPECT_FALSE(mouse.Pushed());
        mouse.Send(WM_MOUSEMOVE, 1, 1);  // a transparent corner of the pill is not the button
        EXPECT_FALSE(mouse.Pushed());
        mouse.Send(WM_MOUSEMOVE, 80, 24);  // and back
        EXPECT_TRUE(mouse.Pushed());
        mouse.Send(WM_LBUTTONUP, 80, 24);
        EXPECT_EQ(dlg.clicks[kPushID], 1);
        EXPECT_FALSE(button->IsLButtonDown());
        EXPECT_EQ(::GetCapture(), nullptr);

        // Released outside: no click.
        mouse.Send(WM_LBUTTONDOWN, 80, 24);
        mouse.Send(WM_MOUSEMOVE, 200, 24);
        mouse.Send(WM_LBUTTONUP, 200, 24);
        EXPECT_EQ(dlg.clicks[kPushID], 1);

        // A double click is a second press: two clicks.
        mouse.Send(WM_LBUTTONDOWN, 80, 24);
        mouse.Send(WM_LBUTTONUP, 80, 24);
        mouse.Send(WM_LBUTTONDBLCLK, 80, 24);
        mouse.Send(WM_LBUTTONUP, 80, 24);
        // One click from the first press plus two from this pair.
        EXPECT_EQ(dlg.clicks[kPushID], 3);

        // Losing the focus during a press ends it.
        mouse.Send(WM_LBUTTONDOWN, 80, 24);
        EXPECT_TRUE(button->IsLButtonDown());
        ::SetFocus(dlg.m_hWnd);
        EXPECT_FALSE(button->IsLButtonDown());
        EXPECT_NE(::GetCapture(), button->m_hWnd);

        // A push button never becomes checked.
        button->SendMessage(BM_SETCHECK, 1);
        EXPECT_EQ(button->SendMessage(BM_GETCHECK), 0);
        Pump();
    });
    dialog.DoModal();
}

TEST(SkinButton, CheckBoxTogglesBeforeTheParentHearsTheClick)
{
    TestDialog dialog(IDB_MSG_MASK, IDB_MSG_BK, [](TestDialog& dlg) {
        // The last argument makes it a check box.
        std::unique_ptr<CSkinButton> box
            = CreateSkinButton(&dlg, {kCheckID, 100, 193, IDB_BTN_UNINSTALL, IDB_BTN_UNINSTALL_MASK, true});
        Mouse mouse{box.get()};
        mouse.Send(WM_LBUTTONDOWN, 80, 24);
        mouse.Send(WM_LBUTTONUP, 80, 24);
        // The dialog notes the check state at the moment of the click: 1 shows that the box was
        // toggled first, while notifying first would have recorded 0.
        ASSERT_EQ(dlg.checkAtClick[kCheckID], std::vector<int>{1});
        EXPECT_EQ(box->SendMessage(BM_GETCHECK), 1);

        // Released outside: neither toggled nor clicked.
        mouse.Send(WM_LBUTTONDOWN, 80, 24);
        mouse.Send(WM_MOUSEMOVE, 300, 24);
        mouse.Send(WM_LBUTTONUP, 300, 24);
        EXPECT_EQ(box->SendMessage(BM_GETCHECK), 1);
        EXPECT_EQ(dlg.clicks[kCheckID], 1);

        // Every space key-down toggles, repeats included; other keys never do.
        ::SetFocus(box->m_hWnd);
        struct Key {
            WPARAM key;
            LPARAM flags;
            // The states follow on from each other, starting at 1: the first space clears the box,
            // the repeat sets it again, and the other two keys leave it at 1.
            int checkAfter;
        };
        // Bit 30 of the flags, as in 0x40000001, says that the key was already down, which marks a
        // repeat.
        const Key keys[] = {{VK_SPACE, 1, 0}, {VK_SPACE, 0x40000001, 1}, {VK_RETURN, 1, 1}, {'A', 1, 1}};
        for (const Key& k : keys) {
            box->SendMessage(WM_KEYDOWN, k.key, k.flags);
            EXPECT_EQ(box->SendMessage(BM_GETCHECK), k.checkAfter) << "key " << k.key;
        }
        box->SendMessage(WM_KEYUP, VK_SPACE, 0xC0000001);
        // One mouse click before plus this key-up; the two key-downs toggled the box without a
        // click.
        EXPECT_EQ(dlg.clicks[kCheckID], 2);  // the space bar clicks on key-up

        box->SendMessage(BM_SETCHECK, 5);
        // Any non-zero value is stored as 1.
        EXPECT_EQ(box->SendMessage(BM_GETCHECK), 1);
        box->SendMessage(BM_SETCHECK, 0);
        EXPECT_EQ(box->SendMessage(BM_GETCHECK), 0);
        Pump();
    });
    dialog.DoModal();
}

TEST(SkinButton, MissingFaceLeavesTheButtonUnplaced)
{
    TestDialog dialog(IDB_MSG_MASK, IDB_MSG_BK, [](TestDialog& dlg) {
        // Face ID 0 names no bitmap, so there is no size to take and the position (10, 10) is not
        // applied either.
        std::unique_ptr<CSkinButton> button = CreateSkinButton(&dlg, {kPushID, 10, 10, 0, IDB_BTN_OK_MASK});
        CRect rc;
        button->GetWindowRect(&rc);
        EXPECT_TRUE(rc.IsRectEmpty());
    });
    dialog.DoModal();
}

}  // namespace
