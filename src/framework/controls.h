// Button, StaticText, ProgressBar: the standard controls, created by code and subclassed at once.
//
// Conventions: Create makes the control as a child of parent and binds this object to it, so that the
// derived class's WindowProc gets its messages; OnBind runs before the first of them. Messages sent during
// the creation itself (WM_CREATE and the like) go to the platform's procedure only. The object does not
// own the window (it ends with its parent) and is used by the parent's thread.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/window.h"

namespace derovavuruv::frame {

class Button : public Window {
public:
    bool Create(const wchar_t* caption, DWORD style, const RECT& rect, Window* parent, UINT id);
    UINT GetState() const { return static_cast<UINT>(Send(BM_GETSTATE)); }
};

class StaticText : public Window {
public:
    bool Create(const wchar_t* text, DWORD style, const RECT& rect, Window* parent, UINT id = 0xffff);
};

class ProgressBar : public Window {
public:
    // Registers the common control class first, so that callers need not have done so.
    bool Create(DWORD style, const RECT& rect, Window* parent, UINT id);
};

}  // namespace derovavuruv::frame
