// Device contexts: CDC (a non-owning HDC holder), CPaintDC and CClientDC (a window's DC for one scope),
// CMemoryDC (an owned memory DC) and CSelectObject (one object selected for one scope).
//
// Conventions: CDC owns nothing; the derived classes own their DC and give it back in their destructor,
// on every path. None can be copied. A DC is used by the thread that obtained it. CSelectObject puts the
// previously selected object back before the DC itself goes, so declare it after the DC.
#pragma once

#include <windows.h>

#include "framework/geometry.h"

class CDC {
public:
    CDC() = default;
    explicit CDC(HDC hDC) : m_hDC(hDC) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    // Keeps the DC's background colour as it was.
    void FillSolidRect(const RECT& rc, COLORREF crColor);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
    }
    int DrawText(const wchar_t* text, int length, RECT* rc, UINT nFormat)
    {
        return ::DrawTextW(m_hDC, text, length, rc, nFormat);
    }
    CSize GetTextExtent(const wchar_t* text, int length) const;

protected:
    HDC m_hDC = nullptr;
};

// BeginPaint/EndPaint for one WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND hWnd);
    ~CPaintDC();
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// GetDC/ReleaseDC of a window's client area (the whole screen for a null window).
class CClientDC : public CDC {
public:
    explicit CClientDC(HWND hWnd);
    ~CClientDC();

private:
    HWND m_hWnd;
};

// CreateCompatibleDC/DeleteDC; a null reference makes it compatible with the screen.
class CMemoryDC : public CDC {
public:
    explicit CMemoryDC(HDC hReference) : CDC(::CreateCompatibleDC(hReference)) {}
    ~CMemoryDC()
    {
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
};

class CSelectObject {
public:
    CSelectObject(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(hObject ? ::SelectObject(hDC, hObject) : nullptr) {}
    ~CSelectObject()
    {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;
    // False when the object could not be selected (or none was given).
    explicit operator bool() const { return m_hOld != nullptr; }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
