// CMaskDlg: base of the skinned dialogs. At WM_INITDIALOG the window takes the size and outline of the mask
// bitmap the derived class names, and from then on shows its background image instead of the dialog's
// own background.
//
// Ownership: the dialog owns both bitmaps; the window owns its region. The derived dialog's template must
// have no caption and no frame, so that the mask lies over the client area. A dialog runs on the thread
// that calls DoModal, which may be a worker thread.
#pragma once

#include "framework/dialog.h"
#include "framework/gdi.h"

class CMaskDlg : public CDialogEx {
public:
    CMaskDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialogEx(nIDTemplate, pParentWnd) {}

    // Derived dialogs call this first, then create their controls.
    BOOL OnInitDialog() override;
    virtual UINT GetMaskBitmapID() = 0;
    virtual UINT GetBkBitmapID() = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    // Static controls draw their text straight onto the picture.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    // Cuts the mask's white pixels out of the window; nothing when the mask did not load.
    void ApplyMaskRegion();

    CBitmap m_bmpMask;
    CBitmap m_bmpBk;
    BOOL m_bMaskLoaded = FALSE;
    BOOL m_bBkLoaded = FALSE;
};
