#include "skin/skin_text.h"

#include "framework/dc.h"
#include "skin/skin_dpi.h"

namespace derovavuruv {

std::unique_ptr<SkinText> CreateSkinText(frame::Window* parent, const SkinTextArgs& args)
{
    auto label = std::make_unique<SkinText>();
    label->m_colour = args.colour;
    label->m_fontHeight = args.fontHeight;
    label->m_text = args.text;
    label->m_fontWeight = args.fontWeight;
    label->m_fontFace = args.fontFace;
    label->Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_NOTIFY, frame::Rect(0, 0, 0, 0), parent, args.id);
    label->ModifyStyleEx(0, WS_EX_TRANSPARENT | WS_EX_COMPOSITED, 0);
    label->SetText(args.text.c_str());
    label->m_x = args.x;
    label->m_y = args.y;
    label->m_cx = args.cx;
    label->m_cy = args.cy;
    label->m_dpi = WindowDpi(parent ? parent->Handle() : nullptr);
    label->ApplyDpi(label->m_dpi);
    label->ShowWindow(SW_SHOW);
    return label;
}

void SkinText::ApplyDpi(UINT dpi)
{
    m_dpi = dpi;
    int cx = m_cx, cy = m_cy;
    if (cx <= 0 && cy <= 0) {
        frame::Size size = GetTextSize();
        cx = size.cx;
        cy = size.cy;
    } else {
        cx = ScaleToDpi(cx, dpi);
        cy = ScaleToDpi(cy, dpi);
    }
    MoveWindow(ScaleToDpi(m_x, dpi), ScaleToDpi(m_y, dpi), cx, cy, TRUE);
}

bool SkinText::CreateLabelFont(frame::Font& font) const
{
    return font.Create(frame::FontSpec(m_fontFace.c_str(), ScaleToDpi(m_fontHeight, m_dpi), m_fontWeight));
}

frame::Size SkinText::GetTextSize()
{
    frame::ClientDc dc(Handle());
    frame::Font font;
    CreateLabelFont(font);
    frame::SelectedObject selected(dc, font);
    return dc.TextExtent(m_text.c_str(), static_cast<int>(m_text.size()));
}

LRESULT SkinText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;  // the dialog's picture shows between the glyphs
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETTEXT:
        // Kept as the window text only: the static control would paint it at once, box and all.
        return ::DefWindowProcW(Handle(), message, wParam, lParam);
    case WM_LBUTTONUP:
        return Default();
    default:
        return frame::StaticText::WindowProc(message, wParam, lParam);
    }
}

void SkinText::OnPaint()
{
    frame::PaintDc dc(Handle());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_colour);
    frame::Font font;
    CreateLabelFont(font);
    {
        frame::SelectedObject selected(dc, font);
        frame::Rect rc;
        GetClientRect(&rc);
        // DT_NOPREFIX in the measurement only: the drawing takes "&" as a mnemonic prefix.
        frame::Rect calc = rc;
        dc.DrawString(m_text.c_str(), static_cast<int>(m_text.size()), &calc,
                    DT_WORDBREAK | DT_EXTERNALLEADING | DT_CALCRECT | DT_NOPREFIX | DT_EDITCONTROL);
        // A text taller than the label starts at the top and is cut at the bottom.
        rc.top += (rc.Height() - calc.Height()) / 2;
        if (rc.top < 0)
            rc.top = 0;
        dc.DrawString(m_text.c_str(), static_cast<int>(m_text.size()), &rc, DT_WORDBREAK | DT_CENTER);
    }
}

}  // namespace derovavuruv
