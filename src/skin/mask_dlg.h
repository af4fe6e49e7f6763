// CMaskDlg: base of the skinned dialogs. At WM_INITDIALOG the window takes the size and outline of the mask
// bitmap the derived class names, and from then on shows its background image instead of the dialog's
// own background.
//
// At any DPI but 96 the pictures are resampled to DPI / 96 of their size at WM_INITDIALOG and again at
// WM_DPICHANGED, when the derived dialog lays out its controls anew (OnDpiChanged).
//
// Ownership: the dialog owns both bitmaps; the window owns its region. The derived dialog's template must
// have no caption and no frame, so that the mask lies over the client area. A dialog runs on the thread
// that calls DoModal.
#pragma once

#include "framework/dialog.h"
#include "framework/gdi.h"

namespace derovavuruv {

class CMaskDlg : public CDialog {
public:
    // The skin's two pictures: the mask, whose white is cut out of the window, and the background.
    struct Pictures {
        UINT mask;
        UINT background;
    };
    CMaskDlg(UINT nIDTemplate, Pictures pictures, CWnd* pParentWnd)
        : CDialog(nIDTemplate, pParentWnd), m_pictures(pictures)
    {}

    // Derived dialogs call this first, then create their controls.
    BOOL OnInitDialog() override;

    // The DPI the skin is drawn at; 96 until WM_INITDIALOG.
    UINT GetDpi() const { return m_nDpi; }

protected:
    // After the window has taken its size and outline at a new DPI: the controls follow.
    virtual void OnDpiChanged(UINT nDpi);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    // True when the background needs no erasing (the picture covers it).
    bool OnEraseBkgnd(CDC* dc);
    // Static controls draw their text straight onto the picture.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    // Cuts the mask's white pixels out of the window; nothing when the mask did not load.
    void ApplyMaskRegion();
    const Pictures m_pictures;
    // Focus cues start hidden, so that under the mouse the window shows no focus, and show from the first
    // use of the keyboard on (the skin buttons ask for that).
    void HideFocusCuesUntilKeyboard();
    // Loads both pictures at m_nDpi and gives the window the mask's size and outline.
    void LoadSkinAtDpi();

    CBitmap m_bmpMask;
    CBitmap m_bmpBk;
    bool m_bMaskLoaded = false;
    bool m_bBkLoaded = false;
    UINT m_nDpi = 96;
    // UISF_HIDEFOCUS and UISF_HIDEACCEL as the dialog last set or cleared them.
    UINT m_nUiState = 0;
};

}  // namespace derovavuruv
