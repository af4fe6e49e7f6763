// Device contexts: Dc (a non-owning HDC holder), PaintDc and ClientDc (a window's DC for one scope),
// MemoryDc (an owned memory DC) and SelectedObject (one object selected for one scope).
//
// Conventions: Dc owns nothing; the derived classes own their DC and give it back in their destructor,
// on every path. None can be copied. A DC is used by the thread that obtained it. SelectedObject puts the
// previously selected object back before the DC itself goes, so declare it after the DC.
#pragma once

#include <windows.h>

#include "framework/geometry.h"

namespace derovavuruv::frame {

class Dc {
public:
    Dc() = default;
    explicit Dc(HDC dc) : m_dc(dc) {}
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    HDC Handle() const { return m_dc; }
    operator HDC() const { return m_dc; }

    int SetBkMode(int mode) { return ::SetBkMode(m_dc, mode); }
    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_dc, colour); }
    // Keeps the DC's background colour as it was.
    void FillSolidRect(const RECT& rc, COLORREF colour);
    BOOL BitBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
    {
        return ::BitBlt(m_dc, x, y, width, height, source, sourceX, sourceY, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, DWORD rop)
    {
        return ::StretchBlt(m_dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
    }
    int DrawString(const wchar_t* text, int length, RECT* rc, UINT format)
    {
        return ::DrawTextW(m_dc, text, length, rc, format);
    }
    Size TextExtent(const wchar_t* text, int length) const;

protected:
    HDC m_dc = nullptr;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintDc : public Dc {
public:
    explicit PaintDc(HWND window);
    ~PaintDc();

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};

// GetDC/ReleaseDC of a window's client area (the whole screen for a null window).
class ClientDc : public Dc {
public:
    explicit ClientDc(HWND window);
    ~ClientDc();

private:
    HWND m_window;
};

// CreateCompatibleDC/DeleteDC; a null reference makes it compatible with the screen.
class MemoryDc : public Dc {
public:
    explicit MemoryDc(HDC reference) : Dc(::CreateCompatibleDC(reference)) {}
    ~MemoryDc()
    {
        if (m_dc)
            ::DeleteDC(m_dc);
    }
};

class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectedObject()
    {
        if (m_previous)
            ::SelectObject(m_dc, m_previous);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    // False when the object could not be selected (or none was given).
    explicit operator bool() const { return m_previous != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace derovavuruv::frame
