// CQzSkinProgressControl: a native progress control painted from two pictures, the empty bar and the full
// bar revealed from the left in proportion, and cut to the outline of a mask.
//
// Ownership: the control owns its three bitmaps; the window owns its region. The
// native control keeps its own copy of range and position and paints itself in its default look when a
// picture is missing. Used only by the thread that owns the main dialog.
//
// Screen readers read the native control's range and position as the bar's value; every new position is
// announced as a value change. DPI: place and pictures follow the parent's DPI (ApplyDpi).
#pragma once

#include "framework/controls.h"
#include "framework/gdi.h"
#include "skin/portable/progress_fill.h"

#include <memory>

namespace derovavuruv {

class CQzSkinProgressControl : public CProgressCtrl {
public:
    // Loads the three pictures and shapes the window; once, after the window exists.
    void LoadSkin();
    // Lower bound 0. Both also invalidate the bar: a native control that does not repaint by itself
    // after a new range or position (Wine's, under a custom WM_PAINT) would otherwise show a stale fill.
    void SetSkinRange(int nUpper);
    void SetSkinPos(int nPos);

    const skin::ProgressFill& Fill() const { return m_fill; }

    // Reloads the pictures and the outline at nDpi and moves the bar to its place there.
    void ApplyDpi(UINT nDpi);
    // Where CreateSkinProgress put the bar, at 96 DPI.
    int m_nX = 0, m_nY = 0;
    UINT m_nDpi = 96;

    CBitmap m_bmpMask;
    CBitmap m_bmpFill;
    CBitmap m_bmpBar;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();

    skin::ProgressFill m_fill;  // range 0..100, position 0
};

// What CreateSkinProgress makes: the bar fixes its own pictures and size, so only its ID and place are given.
struct SkinProgressArgs {
    UINT id = 0;
    // In the parent's client area, at 96 DPI.
    int x = 0, y = 0;
};

// Creates the bar with its pictures: skinned, range 0..100 at 0, placed at (x, y) in the parent's client
// area in the size of its mask plus five rows (which the region hides), and hidden.
std::unique_ptr<CQzSkinProgressControl> CreateSkinProgress(CWnd* pParent, const SkinProgressArgs& args);

}  // namespace derovavuruv
