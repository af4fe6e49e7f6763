#include "skin/skin_text.h"

#include "framework/dc.h"
#include "skin/portable/line_break.h"
#include "skin/skin_dpi.h"

#include <string>
#include <vector>

namespace derovavuruv {

std::unique_ptr<CQzSkinText> CreateSkinText(CWnd* pParent, const SkinTextArgs& args)
{
    auto label = std::make_unique<CQzSkinText>();
    label->m_crText = args.colour;
    label->m_nFontHeight = args.fontHeight;
    label->m_strText = args.text;
    label->m_nFontWeight = args.fontWeight;
    label->m_strFaceName = args.fontFace;
    label->Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_NOTIFY, CRect(0, 0, 0, 0), pParent, args.id);
    label->ModifyStyleEx(0, WS_EX_TRANSPARENT | WS_EX_COMPOSITED, 0);
    label->SetWindowText(args.text);
    label->m_nX = args.x;
    label->m_nY = args.y;
    label->m_nCx = args.cx;
    label->m_nCy = args.cy;
    label->m_nDpi = WindowDpi(pParent ? pParent->GetSafeHwnd() : nullptr);
    label->ApplyDpi(label->m_nDpi);
    label->ShowWindow(SW_SHOW);
    return label;
}

void CQzSkinText::ApplyDpi(UINT nDpi)
{
    m_nDpi = nDpi;
    int cx = m_nCx, cy = m_nCy;
    if (cx <= 0 && cy <= 0) {
        CSize size = GetTextSize();
        cx = size.cx;
        cy = size.cy;
    } else {
        cx = ScaleToDpi(cx, nDpi);
        cy = ScaleToDpi(cy, nDpi);
    }
    MoveWindow(ScaleToDpi(m_nX, nDpi), ScaleToDpi(m_nY, nDpi), cx, cy, TRUE);
}

bool CQzSkinText::CreateLabelFont(CFont& font) const
{
    return font.CreateFontIndirect(CLogFont(m_strFaceName, ScaleToDpi(m_nFontHeight, m_nDpi), m_nFontWeight));
}

CSize CQzSkinText::GetTextSize()
{
    CClientDC dc(m_hWnd);
    CFont font;
    CreateLabelFont(font);
    CSelectObject selected(dc, font);
    return dc.GetTextExtent(m_strText, m_strText.GetLength());
}

LRESULT CQzSkinText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;  // the dialog's picture shows between the glyphs
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETTEXT:
        // Kept as the window text only: the static control would paint it at once, box and all.
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_LBUTTONUP:
        return Default();
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}

void CQzSkinText::OnPaint()
{
    CPaintDC dc(m_hWnd);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    CFont font;
    CreateLabelFont(font);
    {
        CSelectObject selected(dc, font);
        CRect rc;
        GetClientRect(&rc);
        const std::wstring text = m_strText.GetString();
        // A label sized to its text is one line. A fixed-size one breaks its lines itself, at spaces: the
        // system's word breaking cuts Hangul inside a word on some systems ("…닫은 뒤 제" / "거 프로그램을…").
        std::vector<std::wstring> lines{text};
        if (m_nCx > 0 || m_nCy > 0)
            lines = skin::BreakLines(text, rc.Width(), [&dc](const std::wstring& piece) {
                return dc.GetTextExtent(piece.c_str(), static_cast<int>(piece.size())).cx;
            });
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        const int lineHeight = metrics.tmHeight;
        // The block of lines centred vertically; a block taller than the label starts at the top and is cut at
        // the bottom.
        int top = rc.top + (rc.Height() - lineHeight * static_cast<int>(lines.size())) / 2;
        if (top < 0)
            top = 0;
        for (const std::wstring& line : lines) {
            // Without DT_NOPREFIX: "&" underlines the next character, as the label has always drawn it.
            CRect lineRect(rc.left, top, rc.right, top + lineHeight);
            dc.DrawText(line.c_str(), static_cast<int>(line.size()), &lineRect, DT_SINGLELINE | DT_CENTER);
            top += lineHeight;
        }
    }
}

}  // namespace derovavuruv
