// Window regions from mask bitmaps (pure white outside, every other colour inside).
//
// Conventions: the caller owns the region returned until it hands it to SetWindowRgn; from then on the
// window owns it. The mask bitmap stays the caller's. Call on the thread that creates the window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "skin/portable/mask_rule.h"

class CWnd;

namespace derovavuruv {

// The union of the mask's inside runs. NULL for a NULL mask; an empty region when nothing is inside.
// Pixels beyond the mask's extent stay outside, so a window larger than its mask is cut down to it.
HRGN MaskBitmapToRegion(HBITMAP hMask, CWnd* pWnd);

// The mask's pixels, read at once as 32-bit BGRA rows (top row first) rather than one GetPixel each: the
// same 24-bit colours, without 322,240 calls for the main window. hReference is the DC whose format the
// bitmap was made for. False, and nothing filled, when the bitmap cannot be read.
bool ReadMaskPixels(HBITMAP hMask, HDC hReference, std::vector<uint32_t>& pixels, int& width, int& height);

// Unions one rectangle per run into `region`, deleting each temporary region at once.
void UnionRuns(HRGN region, const std::vector<skin::MaskRun>& runs);

}  // namespace derovavuruv
