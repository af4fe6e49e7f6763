/*
 * Checks how a dialog takes its size and outline from a mask bitmap and shows its picture, and
 * compares the two ways of building the region. The work is done on live dialogs: each body is
 * given to a TestDialog and started by DoModal. A failed ASSERT leaves only that body, so the
 * dialog still runs its course. Regions made or filled here belong to the test, which deletes
 * them.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "resource.h"
#include "skin/mask_region.h"
#include "skin_fixture.h"

namespace {

using namespace derovavuruv;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // Ticks divided by ticks per second: 25,000 ticks at 10,000,000 a second are 2.5 ms.
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

TEST(MaskDlg, TakesItsMasksSizeAndOutlineAndShowsItsPicture)
{
    TestDialog dialog(IDB_MAIN_MASK, IDB_MAIN_BK, [](TestDialog& dlg) {
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), 760);
        EXPECT_EQ(rc.Height(), 424);
        // Centred in the work area: the template lies at (0, 0) and nothing moved it.
        RECT work;
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // One pixel of tolerance for an odd remainder: 605 spare pixels split into 302 and 303.
        EXPECT_NEAR(rc.left - work.left, work.right - rc.right, 1);
        EXPECT_NEAR(rc.top - work.top, work.bottom - rc.bottom, 1);

        // GetWindowRgn copies into an existing region, so an empty one must be made first.
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(::GetWindowRgn(dlg.m_hWnd, region), ERROR);
        for (POINT corner : {POINT{0, 0}, POINT{759, 0}, POINT{0, 423}, POINT{759, 423}})
            EXPECT_FALSE(::PtInRegion(region, corner.x, corner.y)) << corner.x << "," << corner.y;
        // (4, 4) and its mirror (755, 419) lie just past the cut corners, which are four pixels
        // deep.
        for (POINT in : {POINT{380, 212}, POINT{4, 4}, POINT{0, 212}, POINT{755, 419}})
            EXPECT_TRUE(::PtInRegion(region, in.x, in.y)) << in.x << "," << in.y;
        ::DeleteObject(region);

        // The picture, pixel for pixel, wherever the window shows.
        CBitmap picture;
        ASSERT_TRUE(picture.LoadBitmap(IDB_MAIN_BK));
        std::vector<uint32_t> expected;
        int w = 0, h = 0;
        CClientDC screen(nullptr);
        ASSERT_TRUE(ReadMaskPixels(picture, screen, expected, w, h));
        Capture shown = CaptureWindow(dlg.m_hWnd);
        int differing = 0;
        // Samples every seventh pixel, ten away from the edges and so clear of the cut corners.
        // Mismatches are counted to give one failure, not thousands.
        for (int y = 10; y < 414; y += 7)
            for (int x = 10; x < 750; x += 7)
                differing += shown.At(x, y) != (expected[static_cast<size_t>(y * w + x)] & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(MaskDlg, BothRegionMethodsGiveTheSameRegionForEveryMask)
{
    // A new mask bitmap must be added here to be covered.
    for (UINT id : {130u, 137u, 139u, 143u, 144u, 146u, 148u, 151u, 152u}) {
        TestDialog dialog(id, 0, [id](TestDialog& dlg) {
            CBitmap mask;
            ASSERT_TRUE(mask.LoadBitmap(id));
            HRGN subtracted = ::CreateRectRgn(0, 0, 0, 0);
            ::GetWindowRgn(dlg.m_hWnd, subtracted);
            HRGN united = MaskBitmapToRegion(mask, &dlg);
            ASSERT_NE(united, nullptr);
            RECT box;
            // Rules out an empty result, which would equal another empty region and prove nothing.
            EXPECT_NE(::GetRgnBox(united, &box), NULLREGION);
            EXPECT_TRUE(::EqualRgn(subtracted, united)) << "mask " << id;
            ::DeleteObject(subtracted);
            ::DeleteObject(united);
        });
        dialog.DoModal();
    }
}

TEST(MaskDlg, MainRegionBuildsWithoutNoticeableDelay)
{
    TestDialog dialog(IDB_MAIN_MASK, IDB_MAIN_BK, [](TestDialog& dlg) {
        LARGE_INTEGER t0, t1, t2;
        ::QueryPerformanceCounter(&t0);
        dlg.ApplyMaskRegion();
        ::QueryPerformanceCounter(&t1);
        CBitmap mask;
        mask.LoadBitmap(IDB_MAIN_MASK);
        // The second time also includes loading the mask. It is only printed; the limit below
        // applies to ApplyMaskRegion alone.
        HRGN united = MaskBitmapToRegion(mask, &dlg);
        ::QueryPerformanceCounter(&t2);
        ::DeleteObject(united);
        std::printf("760x424 main mask: subtraction %.2f ms, run union %.2f ms\n", Milliseconds(t0, t1),
                    Milliseconds(t1, t2));
        EXPECT_LT(Milliseconds(t0, t1), 100.0);
    });
    dialog.DoModal();
}

TEST(MaskDlg, NullMaskGivesNoRegion)
{
    // The null mask must be rejected before the window is used, as that is null too.
    EXPECT_EQ(MaskBitmapToRegion(nullptr, nullptr), nullptr);
}

}  // namespace
