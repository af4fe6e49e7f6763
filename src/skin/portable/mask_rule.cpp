/*
 * Scans each mask row once, opening a run at the first wanted pixel and closing it at the next
 * unwanted one, whose x becomes the exclusive right edge.
 */
#include "skin/portable/mask_rule.h"

namespace derovavuruv::skin {

std::vector<MaskRun> ScanMaskRuns(const MaskPixels& mask, MaskSide side)
{
    std::vector<MaskRun> runs;
    runs.reserve(40);
    const bool wantOutside = side == MaskSide::Outside;
    for (int i = 0; i < mask.height; ++i) {
        const int y = wantOutside ? i : mask.height - 1 - i;
        bool inRun = false;
        int start = 0;
        for (int x = 0; x < mask.width; ++x) {
            const bool wanted = IsOutsidePixel(mask.At(x, y)) == wantOutside;
            if (!inRun && wanted) {
                start = x;
                inRun = true;
            } else if (inRun && !wanted) {
                runs.push_back(MaskRun{start, y, x, y + 1});
                inRun = false;
            }
        }
        // No unwanted pixel closes a run touching the row's end: in width 5, pixels 3 and 4 give
        // 3..5.
        if (inRun)
            runs.push_back(MaskRun{start, y, mask.width, y + 1});
    }
    return runs;
}

}  // namespace derovavuruv::skin
