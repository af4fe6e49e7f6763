// Point, Size, Rect: the Win32 POINT, SIZE and RECT with the few conveniences the windows use.
//
// Conventions: plain value types deriving from the Win32 structures, so that they pass wherever a POINT*,
// SIZE* or RECT* is expected. They own nothing; any thread may use its own instances. Rectangles are
// right- and bottom-exclusive, as everywhere in Win32.
#pragma once

#include <windows.h>

namespace derovavuruv::frame {

class Point : public POINT {
public:
    Point() : POINT{0, 0} {}
    Point(int px, int py) : POINT{px, py} {}
    Point(POINT pt) : POINT(pt) {}
    // The signed client coordinates packed into a mouse message's lParam.
    explicit Point(LPARAM lParam) : POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))} {}
    friend bool operator==(const POINT& a, const Point& b) { return a.x == b.x && a.y == b.y; }
};

class Size : public SIZE {
public:
    Size() : SIZE{0, 0} {}
    Size(int width, int height) : SIZE{width, height} {}
    Size(SIZE size) : SIZE(size) {}
};

class Rect : public RECT {
public:
    Rect() : RECT{0, 0, 0, 0} {}
    Rect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    Rect(const RECT& rc) : RECT(rc) {}
    Rect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return ::IsRectEmpty(this) != FALSE; }
    bool Contains(POINT pt) const { return ::PtInRect(this, pt) != FALSE; }
    // Compared by value: the pointer conversions below would otherwise compare addresses.
    friend bool operator==(const Rect& a, const Rect& b) { return ::EqualRect(&a, &b) != FALSE; }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
};

}  // namespace derovavuruv::frame
