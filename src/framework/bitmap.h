// CBitmap: owns one GDI bitmap.
//
// Conventions: the object owns its HBITMAP and deletes it when it is destroyed, reloaded, or attached to
// another handle; it cannot be copied. Detach hands the handle back to the caller. GDI bitmaps belong to the
// process, but a bitmap can be selected into only one DC at a time: use an object from one thread.
#pragma once

#include <windows.h>

class CDC;

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // From the module's resources (AfxGetResourceHandle), as a DIB section in the resource's own format;
    // FALSE and empty when the resource is missing.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Takes ownership of a bitmap made elsewhere.
    BOOL Attach(HBITMAP hBitmap);
    HBITMAP Detach();
    BOOL DeleteObject();

    // Fills bmWidth, bmHeight and the rest; 0 when empty.
    int GetBitmap(BITMAP* pBitMap) const;
    HBITMAP GetSafeHandle() const { return m_hBitmap; }
    operator HBITMAP() const { return GetSafeHandle(); }

private:
    HBITMAP m_hBitmap = nullptr;
};
