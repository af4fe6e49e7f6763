/*
 * Builds GDI regions from a mask bitmap: the bitmap is read into 32-bit pixels, ScanMaskRuns finds
 * the runs, and each run is unioned in as a rectangle one pixel high. MaskBitmapToRegion chains
 * the three steps for the inside pixels. CMaskDlg calls the reading and union steps itself, to
 * gather the outside runs and subtract them from a full rectangle.
 */
#include "skin/mask_region.h"

#include "framework/dc.h"
#include "framework/gdi.h"
#include "framework/wnd.h"

namespace derovavuruv {

using skin::MaskPixels;
using skin::MaskRun;
using skin::MaskSide;
using skin::ScanMaskRuns;

bool ReadMaskPixels(HBITMAP hMask, HDC hReference, std::vector<uint32_t>& pixels, int& width, int& height)
{
    BITMAP bm{};
    if (!hMask || !::GetObjectW(hMask, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    BITMAPINFO info = TopDownPixels32(bm.bmWidth, bm.bmHeight);
    std::vector<uint32_t> bits(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    if (::GetDIBits(hReference, hMask, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS)
        != bm.bmHeight)
        return false;
    // Handed over only once GetDIBits has returned every row, so a failed read leaves all three
    // outputs as the caller passed them.
    pixels.swap(bits);
    width = bm.bmWidth;
    height = bm.bmHeight;
    return true;
}

void UnionRuns(HRGN region, const std::vector<MaskRun>& runs)
{
    for (const MaskRun& run : runs) {
        CRgn piece;
        if (piece.CreateRectRgn(run.left, run.top, run.right, run.bottom))
            ::CombineRgn(region, region, piece, RGN_OR);
    }
}

HRGN MaskBitmapToRegion(HBITMAP hMask, CWnd* pWnd)
{
    if (!hMask)
        return nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool read;
    {
        CClientDC reference(pWnd ? pWnd->GetSafeHwnd() : nullptr);
        read = ReadMaskPixels(hMask, reference, pixels, width, height);
    }
    CRgn region;
    // An unreadable mask yields an empty region, not NULL.
    if (region.CreateRectRgn(0, 0, 0, 0) && read)
        UnionRuns(region, ScanMaskRuns(MaskPixels{pixels.data(), width, height}, MaskSide::Inside));
    return region.Detach();
}

}  // namespace derovavuruv
