// CSkinButton: an owner-drawn button whose faces are bitmaps and whose outline is a mask's shape. As a
// check box it toggles its own check state before the parent hears BN_CLICKED.
//
// Ownership: the button owns its five bitmaps; the window owns its region (m_hShapeRgn is a record only).
// Objects come from CreateSkinButton, belong to the caller and are used by the thread that made the window.
#pragma once

#include "framework/controls.h"
#include "framework/gdi.h"

#include <memory>

class CDC;

class CSkinButton : public CButton {
public:
    // A bitmap ID of 0 means none; without a normal or a down face the button stays 0 × 0 and unskinned.
    BOOL SkinAndPlace(UINT nNormalID, UINT nDownID, UINT nOverID, UINT nDisabledID, UINT nMaskID, int x, int y);
    void LoadSkinBitmaps(UINT nNormalID, UINT nDownID, UINT nOverID, UINT nDisabledID, UINT nMaskID);
    void DrawItem(DRAWITEMSTRUCT* pDrawItemStruct) override;

    // The interaction state, for whoever watches the button.
    bool IsHovering() const { return m_bHovering; }
    bool IsLButtonDown() const { return m_bLButtonDown; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnBmSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnBmGetCheck(WPARAM wParam, LPARAM lParam);

    void DrawStateBitmap(CDC* pDC, HBITMAP hFace, const CRect& rc);
    // True when the screen point lies over this button's shape (regions included).
    bool IsOverButton(CPoint screenPoint) const;

    bool m_bChecked = false;
    int m_nKind = 0;  // 0 push button, BS_CHECKBOX check box
    bool m_bHovering = false;
    bool m_bLButtonDown = false;
    CBitmap m_bmpNormal;
    CBitmap m_bmpDown;
    CBitmap m_bmpDisabled;
    CBitmap m_bmpMask;
    CBitmap m_bmpOver;
    HRGN m_hShapeRgn = nullptr;
};

// x, y in the parent's client area; the button takes the size of its normal face.
std::unique_ptr<CSkinButton> CreateSkinButton(CWnd* pParent, UINT nID, int x, int y, UINT nNormalID, UINT nDownID,
                                              UINT nOverID, UINT nDisabledID, UINT nMaskID, BOOL bCheckBox);
