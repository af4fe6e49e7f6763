// CQzSkinText: a text label that draws only its glyphs, in its own colour and font, straight onto the
// picture of the dialog behind it. The text wraps within the label at spaces only, as Korean is written
// (skin/portable/line_break.h), and the block of lines is centred vertically.
//
// Alignment: every label centres its lines horizontally (DT_CENTER). The one-line labels of the main
// dialog are as wide as their text, where centring changes nothing; the message dialog's fixed-size label
// reads better centred under its heading than ragged on the right.
//
// Ownership: the label holds its text itself; the window text is not what it shows, and SetWindowText
// changes nothing on screen. CreateSkinText sets the window text to the same text, so that screen
// readers read what the label shows.
//
// DPI: place, size and font height are given for 96 DPI and follow the parent's DPI (ApplyDpi). Fonts are created for each paint or measurement and deleted right after.
// Objects come from CreateSkinText, belong to the caller and are used by the thread that made the window.
#pragma once

#include "framework/controls.h"
#include "framework/cstring.h"
#include "framework/gdi.h"

#include <memory>

namespace derovavuruv {

class CQzSkinText : public CStatic {
public:
    // The extent of the text as one line in the label's font.
    virtual CSize GetTextSize();

    COLORREF m_crText = ::GetSysColor(COLOR_BTNTEXT);
    CString m_strText;
    int m_nFontHeight = 20;
    int m_nFontWeight = FW_NORMAL;
    CString m_strFaceName;

    // Moves and sizes the label for nDpi and draws its font at that DPI.
    void ApplyDpi(UINT nDpi);
    // Where CreateSkinText put the label, at 96 DPI; cx and cy as given.
    int m_nX = 0, m_nY = 0, m_nCx = 0, m_nCy = 0;
    UINT m_nDpi = 96;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    // The label's font, made into font; the caller keeps it only as long as one paint or measurement.
    bool CreateLabelFont(CFont& font) const;
};

// What CreateSkinText makes: fill the fields that matter, by name. The look is the skin's: white bold glyphs
// of one face.
struct SkinTextArgs {
    UINT id = 0;
    CString text;
    // In the parent's client area, at 96 DPI.
    int x = 0, y = 0;
    // Both 0 or less: as large as the text on one line; otherwise the label's size, the text wrapped within it.
    int cx = 0, cy = 0;
    // At 96 DPI.
    int fontHeight = 20;
    COLORREF colour = RGB(255, 255, 255);
    int fontWeight = FW_BOLD;
    const wchar_t* fontFace = L"微软雅黑";
};

std::unique_ptr<CQzSkinText> CreateSkinText(CWnd* pParent, const SkinTextArgs& args);

}  // namespace derovavuruv
