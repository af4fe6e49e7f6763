/*
 * Checks the skinned progress bar, label and buttons by what they put on the screen. A test hands
 * TestDialog a body, and DoModal blocks until that body has run inside the live dialog, so
 * controls made as locals of the body are gone before the dialog ends. The bar tests count filled
 * pixels in one row, and the label tests compare a capture of the dialog from before the label
 * existed with one from after. The paint test also routes the bar's messages through a counting
 * procedure that shares two globals with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "resource.h"
#include "skin/skin_button.h"
#include "skin/skin_progress.h"
#include "skin/skin_text.h"
#include "skin_fixture.h"

namespace {

using namespace derovavuruv;

// Pixels from the left of the bar's middle row that are not the plain white empty bar.
int PaintedFill(CQzSkinProgressControl* bar)
{
    // Capturing forces a repaint, so this must stay out of any stretch where paints are being
    // counted.
    Capture shown = CaptureWindow(bar->m_hWnd);
    int x = 0;
    // The width test ends the scan on a full bar: with no white pixel in the row, the result is
    // the width, 700.
    while (x < shown.width && shown.At(x, 7) != 0xFFFFFF)
        ++x;
    return x;
}

TEST(SkinProgress, PaintedFillFollowsRangeAndPosition)
{
    TestDialog dialog(IDB_MAIN_MASK, IDB_MAIN_BK, [](TestDialog& dlg) {
        std::unique_ptr<CQzSkinProgressControl> bar = CreateSkinProgress(&dlg, {.id = IDC_PROGRESS, .x = 30, .y = 380});
        CRect rc;
        bar->GetWindowRect(&rc);
        ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(rc, CRect(30, 380, 730, 399));
        EXPECT_FALSE(bar->IsWindowVisible());
        bar->ShowWindow(SW_SHOWNORMAL);
        EXPECT_EQ(PaintedFill(bar.get()), 0);  // before any range

        struct Step {
            int upper;  // 0 keeps the range
            int pos;
            int fill;
        };
        // The fill is 700 * pos / upper, rounded down: 700 * 2 / 3 = 466.67 gives 466. Positions
        // outside the range stop at its ends, and 35000 of 70000 still gives half, so the painting
        // does not go by the native 16-bit range. The last step stays on 70000, where 9 is less
        // than one pixel; over 100 it would fill 63.
        const Step steps[] = {
            {3, 1, 233},  {3, 2, 466},     {100, 50, 350},      {100, 99, 693}, {100, 100, 700},
            {100, -4, 0}, {100, 250, 700}, {70000, 35000, 350}, {0, 9, 0},
        };
        for (const Step& s : steps) {
            bar->SetSkinRange(s.upper);
            bar->SetSkinPos(s.pos);
            EXPECT_EQ(PaintedFill(bar.get()), s.fill) << "range 0.." << s.upper << ", position " << s.pos;
        }
        // The native control got the upper bound cut to 16 bits.
        bar->SetSkinRange(70000);
        // 70000 - 65536 = 4464; FALSE asks for the upper limit.
        EXPECT_EQ(bar->SendMessage(PBM_GETRANGE, FALSE), 4464);

        // A new range alone keeps the position: 50 over 0..10 fills the bar.
        bar->SetSkinRange(100);
        bar->SetSkinPos(50);
        bar->SetSkinRange(10);
        EXPECT_EQ(PaintedFill(bar.get()), 700);

        // GetWindowRgn copies into a region that must already exist, in coordinates that start at
        // the window's own corner.
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        ::GetWindowRgn(bar->m_hWnd, region);
        EXPECT_FALSE(::PtInRegion(region, 0, 0));     // rounded end
        EXPECT_FALSE(::PtInRegion(region, 350, 16));  // the five rows below the mask
        EXPECT_TRUE(::PtInRegion(region, 350, 7));
        ::DeleteObject(region);
    });
    dialog.DoModal();
}

// WM_PAINTs that reach the bar, however they come (posted by the system or sent by the native control).
WNDPROC g_barProcedure = nullptr;
int g_barPaints = 0;

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++g_barPaints;
    // CallWindowProcW, not a direct call, because the value SetWindowLongPtrW returned may be a
    // handle and not a function address.
    return ::CallWindowProcW(g_barProcedure, window, message, wParam, lParam);
}

TEST(SkinProgress, ANewPositionPaintsTheBarOnce)
{
    TestDialog dialog(IDB_MAIN_MASK, IDB_MAIN_BK, [](TestDialog& dlg) {
        std::unique_ptr<CQzSkinProgressControl> bar = CreateSkinProgress(&dlg, {.id = IDC_PROGRESS, .x = 30, .y = 380});
        bar->ShowWindow(SW_SHOWNORMAL);
        bar->SetSkinRange(700);
        // Drains the paints caused by showing the bar and setting its range, which would otherwise
        // count towards the first position.
        Pump();
        g_barProcedure = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(bar->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountPaints)));
        // A range of 700 over 700 pixels makes one unit one pixel, so each of these positions
        // really changes the picture.
        for (int pos : {10, 350, 700}) {
            g_barPaints = 0;
            // The count is cleared before this call because a paint may be sent from inside it;
            // the Pump after it delivers the posted ones.
            bar->SetSkinPos(pos);
            Pump();
            EXPECT_EQ(g_barPaints, 1) << "position " << pos;
        }
        ::SetWindowLongPtrW(bar->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_barProcedure));
        EXPECT_EQ(PaintedFill(bar.get()), 700);
    });
    dialog.DoModal();
}

// Pixels of `after` that differ from `before` inside and outside a rectangle.
struct Difference {
    int inside = 0;
    int outside = 0;
    // Start values that the first inside pixel replaces; they remain if nothing inside the
    // rectangle changed.
    int top = INT_MAX;
    int bottom = -1;
};

// Both captures are read at the same coordinates within the size of `before`, so they must be
// equally large.
Difference Compare(const Capture& before, const Capture& after, const CRect& rc)
{
    Difference d;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if (before.At(x, y) != after.At(x, y)) {
                // PtInRect leaves out the right and bottom edges, which matches the pixels a
                // window rectangle covers.
                if (rc.PtInRect(CPoint(x, y))) {
                    ++d.inside;
                    d.top = std::min(d.top, y);
                    d.bottom = std::max(d.bottom, y);
                } else {
                    ++d.outside;
                }
            }
    return d;
}

TEST(SkinText, DrawsOnlyItsGlyphsOverThePicture)
{
    TestDialog dialog(IDB_MSG_MASK, IDB_MSG_BK, [](TestDialog& dlg) {
        Capture before = CaptureWindow(dlg.m_hWnd);
        std::unique_ptr<CQzSkinText> label
            = CreateSkinText(&dlg, {IDC_TXT_QUESTION, L"정말 Brisklane 런처를 삭제하시겠어요?", 44, 80, 0, 0, 30});
        CRect rc;
        label->GetWindowRect(&rc);
        ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        CSize text = label->GetTextSize();
        // Created with width and height 0, the label takes the size of its text.
        EXPECT_EQ(rc, CRect(CPoint(44, 80), text));
        EXPECT_GT(text.cx, 100);

        Capture after = CaptureWindow(dlg.m_hWnd);
        Difference d = Compare(before, after, rc);
        EXPECT_EQ(d.outside, 0);
        EXPECT_GT(d.inside, 50);                                 // glyphs are drawn
        EXPECT_LT(d.inside, rc.Width() * rc.Height() * 6 / 10);  // and no box behind them

        label->SetWindowText(L"XYZ");
        Capture renamed = CaptureWindow(dlg.m_hWnd);
        // No point lies in an empty rectangle, so every changed pixel counts as outside: the new
        // window text must leave the whole picture as it was.
        EXPECT_EQ(Compare(after, renamed, CRect()).outside, 0);
    });
    dialog.DoModal();
}

TEST(SkinText, LongTextWrapsAndIsCentredVertically)
{
    TestDialog dialog(IDB_MSG_MASK, IDB_MSG_BK, [](TestDialog& dlg) {
        Capture before = CaptureWindow(dlg.m_hWnd);
        std::unique_ptr<CQzSkinText> label = CreateSkinText(
            &dlg,
            {IDC_TXT_MESSAGE,
             L"프로그램이 실행 중입니다. 종료 후 다시 삭제를 진행해 주세요. 게임 설치 기록을 찾을 수 없습니다", 32, 75,
             420, 100, 22});
        Capture after = CaptureWindow(dlg.m_hWnd);
        SaveBmp(after, L"C:\\artifacts\\skin_message_text.bmp");
        Difference d = Compare(before, after, CRect(32, 75, 452, 175));
        EXPECT_EQ(d.outside, 0);
        // A failure here leaves only the lambda, and the dialog still ends. Without changed
        // pixels, top and bottom would hold no real rows.
        ASSERT_GT(d.inside, 0);
        EXPECT_GT(d.bottom - d.top, 30);  // two lines
        // 174 is the last row of the box, 75 + 100 - 1. Ink in rows 100 to 147 would give 25 above
        // and 27 below.
        int above = d.top - 75, below = 174 - d.bottom;
        EXPECT_NEAR(above, below, 8);
    });
    dialog.DoModal();
}

TEST(SkinCapture, DialogWithPictureButtonsLabelAndFillingBar)
{
    TestDialog dialog(IDB_MAIN_MASK, IDB_MAIN_BK, [](TestDialog& dlg) {
        // Held to the end of the test: a control object that goes unbinds its window from the skin.
        std::vector<std::unique_ptr<CWnd>> controls;
        controls.push_back(CreateSkinButton(&dlg, {IDC_BTN_CLOSE, 725, 18, IDB_BTN_CLOSE, IDB_BTN_CLOSE_MASK, false}));
        controls.push_back(
            CreateSkinButton(&dlg, {IDC_BTN_MINIMIZE, 677, 24, IDB_BTN_MINIMIZE, IDB_BTN_MINIMIZE_MASK, false}));
        controls.push_back(
            CreateSkinText(&dlg, {IDC_TXT_QUESTION, L"정말 Brisklane 런처를 삭제하시겠어요?", 44, 136, 0, 0, 30}));
        controls.push_back(CreateSkinText(
            &dlg, {IDC_TXT_NOTE, L"아직 많은 흥미로운 콘텐츠를 함께 나누지 못했는데…", 44, 166, 0, 0, 22}));
        // Shares its ID with the first button; the two differ in place and picture.
        controls.push_back(
            CreateSkinButton(&dlg, {IDC_BTN_CLOSE, 380, 290, IDB_BTN_CANCEL, IDB_BTN_CANCEL_MASK, true}));
        controls.push_back(
            CreateSkinButton(&dlg, {IDC_BTN_UNINSTALL, 570, 290, IDB_BTN_UNINSTALL, IDB_BTN_UNINSTALL_MASK, true}));
        std::unique_ptr<CQzSkinProgressControl> bar = CreateSkinProgress(&dlg, {.id = IDC_PROGRESS, .x = 30, .y = 380});
        bar->ShowWindow(SW_SHOWNORMAL);
        bar->SetSkinRange(5);
        // 3 of 5 fills 420 of the bar's 700 pixels.
        bar->SetSkinPos(3);
        Capture shown = CaptureWindow(dlg.m_hWnd);
        SaveBmp(shown, L"C:\\artifacts\\skin_dialog.bmp");
        EXPECT_EQ(shown.width, 760);
    });
    dialog.DoModal();
}

}  // namespace
