// GDI objects: CGdiObject owns one HGDIOBJ; CBitmap, CFont, CPen and CRgn are its kinds, with the calls that
// make them.
//
// Conventions: the object owns its handle and deletes it when it is destroyed, when it makes or attaches
// another, or in DeleteObject; it cannot be copied. Detach hands the handle to the caller: a region
// given to a window with SetWindowRgn is detached first, because from then on the window owns it. GDI
// objects belong to the process, but a bitmap can be selected into only one DC at a time, and an object
// selected into a DC must not be deleted: use an object from one thread, and let a CSelectObject that
// selects it end before the object does (declare the object first).
#pragma once

#include <windows.h>

#include "platform/scoped_handle.h"

class CDC;

struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static bool Close(Handle handle) { return ::DeleteObject(handle) != FALSE; }
};

class CGdiObject {
public:
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Deletes what the object held and takes ownership of a handle made elsewhere; FALSE for NULL.
    BOOL Attach(HGDIOBJ hObject)
    {
        m_object.Reset(hObject);
        return hObject != nullptr;
    }
    HGDIOBJ Detach() { return m_object.Release(); }
    // FALSE when the object held nothing or the deletion failed.
    BOOL DeleteObject() { return m_object.Close() ? TRUE : FALSE; }
    HGDIOBJ GetSafeHandle() const { return m_object.Get(); }

protected:
    CGdiObject() = default;
    ~CGdiObject() = default;

private:
    HandleOwner<GdiObjectTraits> m_object;
};

class CBitmap : public CGdiObject {
public:
    // From the module's resources (AfxGetResourceHandle), as a DIB section in the resource's own format;
    // FALSE and empty when the resource is missing.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    HBITMAP Detach() { return static_cast<HBITMAP>(CGdiObject::Detach()); }

    // Fills bmWidth, bmHeight and the rest; 0 when empty.
    int GetBitmap(BITMAP* pBitMap) const;
    HBITMAP GetSafeHandle() const { return static_cast<HBITMAP>(CGdiObject::GetSafeHandle()); }
    operator HBITMAP() const { return GetSafeHandle(); }
};

// The description of 32-bit BGRA pixels, top row first, for GetDIBits and CreateDIBSection.
BITMAPINFO TopDownPixels32(int width, int height);

// A font's description: face, height and weight, the rest as the system chooses for a proportional
// sans-serif (the system's character set, default precision and quality). Change other fields by name.
struct CLogFont : LOGFONTW {
    CLogFont(const wchar_t* face, int height, int weight = FW_NORMAL);
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW& font) { return Attach(::CreateFontIndirectW(&font)); }
    HFONT Detach() { return static_cast<HFONT>(CGdiObject::Detach()); }
    HFONT GetSafeHandle() const { return static_cast<HFONT>(CGdiObject::GetSafeHandle()); }
    operator HFONT() const { return GetSafeHandle(); }
};

class CPen : public CGdiObject {
public:
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    HPEN GetSafeHandle() const { return static_cast<HPEN>(CGdiObject::GetSafeHandle()); }
    operator HPEN() const { return GetSafeHandle(); }
};

class CRgn : public CGdiObject {
public:
    // Right and bottom exclusive; (0, 0, 0, 0) makes the empty region.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    // This region becomes the combination of the two (either may be this one); the result of CombineRgn.
    int CombineRgn(HRGN hSource1, HRGN hSource2, int nCombineMode)
    {
        return ::CombineRgn(GetSafeHandle(), hSource1, hSource2, nCombineMode);
    }
    HRGN Detach() { return static_cast<HRGN>(CGdiObject::Detach()); }
    HRGN GetSafeHandle() const { return static_cast<HRGN>(CGdiObject::GetSafeHandle()); }
    operator HRGN() const { return GetSafeHandle(); }
};
