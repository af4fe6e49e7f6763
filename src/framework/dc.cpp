#include "framework/dc.h"

namespace derovavuruv::frame {

void Dc::FillSolidRect(const RECT& rc, COLORREF colour)
{
    COLORREF old = ::SetBkColor(m_dc, colour);
    ::ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_dc, old);
}

Size Dc::TextExtent(const wchar_t* text, int length) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_dc, text, length, &size);
    return Size(size);
}

PaintDc::PaintDc(HWND window) : m_window(window)
{
    m_dc = ::BeginPaint(m_window, &m_paint);
}

PaintDc::~PaintDc()
{
    ::EndPaint(m_window, &m_paint);
}

ClientDc::ClientDc(HWND window) : m_window(window)
{
    m_dc = ::GetDC(m_window);
}

ClientDc::~ClientDc()
{
    if (m_dc)
        ::ReleaseDC(m_window, m_dc);
}

}  // namespace derovavuruv::frame
