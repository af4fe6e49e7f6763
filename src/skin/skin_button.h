// CSkinButton: an owner-drawn button whose faces are bitmaps and whose outline is a mask's shape. As a
// check box it toggles its own check state before the parent hears BN_CLICKED.
//
// Keyboard: every button is a tab stop and answers the dialog manager as a push button, so that Enter and
// Space press the focused one. The focus shows as a mark drawn in the skin's manner (a ring inside a pill,
// the glyph in the skin's pink for the small caption buttons), and only once the keyboard has been used:
// while the window's UI state hides focus cues the button looks exactly as it does under the mouse.
// The button's name for screen readers is its window text; the caption painted on its face is not text.
//
// DPI: places and faces are given for 96 DPI and follow the parent's DPI (ApplyDpi).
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
    // Reloads the faces and the outline at nDpi and moves the button to its place there.
    void ApplyDpi(UINT nDpi);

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
    // The focus mark over the face just drawn, or the face once more in the skin's pink.
    void DrawFocusMark(CDC* pDC, const CRect& rc);
    bool ShowsFocusMark(UINT itemState) const;
    LRESULT OnGetDlgCode();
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

    // What SkinAndPlace was given (at 96 DPI), for ApplyDpi; and the DPI the faces are loaded at.
    struct Skin {
        UINT normal, down, over, disabled, mask;
        int x, y;
    };
    Skin m_skin{};
    UINT m_nDpi = 96;
};

// x, y in the parent's client area; the button takes the size of its normal face.
std::unique_ptr<CSkinButton> CreateSkinButton(CWnd* pParent, UINT nID, int x, int y, UINT nNormalID, UINT nDownID,
                                              UINT nOverID, UINT nDisabledID, UINT nMaskID, BOOL bCheckBox);
