// SkinText: a text label that draws only its glyphs, in its own colour and font, straight onto the
// picture of the dialog behind it. The text wraps at word boundaries within the label and the block of
// lines is centred vertically.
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
#include "framework/gdi.h"

#include <memory>
#include <string>
#include <utility>

namespace derovavuruv {

class SkinText : public frame::StaticText {
public:
    // The extent of the text as one line in the label's font.
    virtual frame::Size GetTextSize();

    COLORREF m_colour = ::GetSysColor(COLOR_BTNTEXT);
    std::wstring m_text;
    int m_fontHeight = 20;
    int m_fontWeight = FW_NORMAL;
    std::wstring m_fontFace;

    // Moves and sizes the label for dpi and draws its font at that DPI.
    void ApplyDpi(UINT dpi);
    // Where CreateSkinText put the label, at 96 DPI; cx and cy as given.
    int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    UINT m_dpi = 96;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    // The label's font, made into font; the caller keeps it only as long as one paint or measurement.
    bool CreateLabelFont(frame::Font& font) const;
};

// What CreateSkinText makes: fill the fields that matter, by name. The look is the skin's: white bold glyphs
// of one face.
struct SkinTextArgs {
    UINT id = 0;
    std::wstring text;
    // In the parent's client area, at 96 DPI.
    int x = 0, y = 0;
    // Both 0 or less: as large as the text on one line; otherwise the label's size, the text wrapped within it.
    int cx = 0, cy = 0;
    // At 96 DPI.
    int fontHeight = 20;
    COLORREF colour = RGB(255, 255, 255);
    int fontWeight = FW_BOLD;
    const wchar_t* fontFace = L"微软雅黑";

    // For tables of labels filled by name.
    SkinTextArgs& Id(UINT value) { id = value; return *this; }
    SkinTextArgs& Text(std::wstring value) { text = std::move(value); return *this; }
    SkinTextArgs& At(int left, int top) { x = left; y = top; return *this; }
    SkinTextArgs& FontHeight(int height) { fontHeight = height; return *this; }
};

std::unique_ptr<SkinText> CreateSkinText(frame::Window* parent, const SkinTextArgs& args);

}  // namespace derovavuruv
