// GDI objects: GdiObject owns one HGDIOBJ; Bitmap, Font, Pen and Region are its kinds, with the calls that
// make them.
//
// Conventions: the object owns its handle and deletes it when it is destroyed, when it makes or attaches
// another, or in Delete; it cannot be copied. Detach hands the handle to the caller: a region given to a
// window with SetWindowRgn is detached first, because from then on the window owns it. GDI objects belong
// to the process, but a bitmap can be selected into only one DC at a time, and an object selected into a
// DC must not be deleted: use an object from one thread, and let a SelectedObject that selects it end
// before the object does (declare the object first).
#pragma once

#include <windows.h>

#include "platform/scoped_handle.h"

namespace derovavuruv::frame {

struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static bool Close(Handle handle) { return ::DeleteObject(handle) != FALSE; }
};

class GdiObject {
public:
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    // Deletes what the object held and takes ownership of a handle made elsewhere; false for NULL.
    bool Attach(HGDIOBJ object)
    {
        m_object.Reset(object);
        return object != nullptr;
    }
    HGDIOBJ Detach() { return m_object.Release(); }
    // False when the object held nothing or the deletion failed.
    bool Delete() { return m_object.Close(); }
    HGDIOBJ Handle() const { return m_object.Get(); }

protected:
    GdiObject() = default;
    ~GdiObject() = default;

private:
    HandleOwner<GdiObjectTraits> m_object;
};

class Bitmap : public GdiObject {
public:
    // From the module's resources (ResourceModule), as a DIB section in the resource's own format; false
    // and empty when the resource is missing.
    bool Load(UINT id);
    bool CreateCompatible(HDC dc, int width, int height);
    HBITMAP Detach() { return static_cast<HBITMAP>(GdiObject::Detach()); }

    // Fills bmWidth, bmHeight and the rest; 0 when empty.
    int Describe(BITMAP* info) const;
    HBITMAP Handle() const { return static_cast<HBITMAP>(GdiObject::Handle()); }
    operator HBITMAP() const { return Handle(); }
};

// The description of 32-bit BGRA pixels, top row first, for GetDIBits and CreateDIBSection.
BITMAPINFO TopDownPixels32(int width, int height);

// A font's description: face, height and weight, the rest as the system chooses for a proportional
// sans-serif (the system's character set, default precision and quality). Change other fields by name.
struct FontSpec : LOGFONTW {
    FontSpec(const wchar_t* face, int height, int weight = FW_NORMAL);
};

class Font : public GdiObject {
public:
    bool Create(const LOGFONTW& font) { return Attach(::CreateFontIndirectW(&font)); }
    HFONT Detach() { return static_cast<HFONT>(GdiObject::Detach()); }
    HFONT Handle() const { return static_cast<HFONT>(GdiObject::Handle()); }
    operator HFONT() const { return Handle(); }
};

class Pen : public GdiObject {
public:
    bool Create(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
    HPEN Handle() const { return static_cast<HPEN>(GdiObject::Handle()); }
    operator HPEN() const { return Handle(); }
};

class Region : public GdiObject {
public:
    // Right and bottom exclusive; (0, 0, 0, 0) makes the empty region.
    bool CreateRect(int left, int top, int right, int bottom)
    {
        return Attach(::CreateRectRgn(left, top, right, bottom));
    }
    // This region becomes the combination of the two (either may be this one); the result of CombineRgn.
    int Combine(HRGN first, HRGN second, int mode) { return ::CombineRgn(Handle(), first, second, mode); }
    HRGN Detach() { return static_cast<HRGN>(GdiObject::Detach()); }
    HRGN Handle() const { return static_cast<HRGN>(GdiObject::Handle()); }
    operator HRGN() const { return Handle(); }
};

}  // namespace derovavuruv::frame
