// CSkinButton: an owner-drawn button whose face is a bitmap, the same in every state, and whose outline is a
// mask's shape. As a check box it toggles its own check state before the parent hears BN_CLICKED.
//
// Keyboard: every button is a tab stop and answers the dialog manager as a push button, so that Enter and
// Space press the focused one. The focus shows as a mark drawn in the skin's manner (a ring inside a pill,
// the glyph in the skin's pink for the small caption buttons), and only once the keyboard has been used:
// while the window's UI state hides focus cues the button looks exactly as it does under the mouse.
// The button's name for screen readers is its window text; the caption painted on its face is not text.
//
// DPI: places and pictures are given for 96 DPI and follow the parent's DPI (ApplyDpi).
//
// Ownership: the button owns its two bitmaps; the window owns its region.
// Objects come from CreateSkinButton, belong to the caller and are used by the thread that made the window.
#pragma once

#include "framework/controls.h"
#include "framework/gdi.h"

#include <memory>

class CDC;

namespace derovavuruv {

class CSkinButton : public CButton {
public:
    // A bitmap ID of 0 means none; without a face the button stays 0 × 0 and unskinned (false).
    bool SkinAndPlace(UINT face, UINT mask, int x, int y);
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
    CBitmap m_bmpFace;
    CBitmap m_bmpMask;

    // The face and the outline at m_nDpi, from m_skin.
    void LoadSkinBitmaps();

    // What SkinAndPlace was given (at 96 DPI), for ApplyDpi; and the DPI the pictures are loaded at.
    struct Skin {
        UINT face, mask;
        int x, y;
    };
    Skin m_skin{};
    UINT m_nDpi = 96;
};

// What CreateSkinButton makes: fill the fields that matter, by name.
struct SkinButtonArgs {
    UINT id = 0;
    // In the parent's client area, at 96 DPI; the button takes the size of its face.
    int x = 0, y = 0;
    // The bitmap of every state; 0 leaves the button 0 × 0 and unskinned.
    UINT face = 0;
    // The outline; 0 for the face's rectangle.
    UINT mask = 0;
    // A check box keeps its check state; it shows the same face either way.
    bool checkBox = false;
};

std::unique_ptr<CSkinButton> CreateSkinButton(CWnd* pParent, const SkinButtonArgs& args);

}  // namespace derovavuruv
