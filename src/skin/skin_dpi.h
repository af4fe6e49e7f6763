// The skin at the screen's DPI: the DPI a window is shown at, and skin bitmaps resampled once to it.
//
// Conventions: at 96 DPI nothing is resampled and a bitmap is loaded exactly as LoadBitmap loads it, so
// the skin costs nothing more at 100 %. Call on the thread that owns the window.
#pragma once

#include <windows.h>

#include "framework/gdi.h"
#include "skin/portable/dpi_scale.h"

namespace derovavuruv {

// The DPI of the monitor the window is on (per-monitor aware), else the system DPI; 96 when unknown.
UINT WindowDpi(HWND hWnd);

// Keeps a dialog's size and children under our own control when the monitor's DPI changes: the skin
// rescales itself, where the dialog manager would otherwise resize from the template's dialog units.
void KeepDialogDpiScalingOwn(HWND hDlg);

// Bitmap id at the size for dpi: the resource itself at 96, otherwise resampled (pictures smoothly, masks
// to the nearest pixel, so that their outside stays pure white). False and empty when it is missing.
bool LoadBitmapForDpi(CBitmap& bitmap, UINT id, UINT dpi, skin::Resampling how);

inline int ScaleToDpi(int value, UINT dpi)
{
    return skin::ScaleToDpi(value, dpi);
}

}  // namespace derovavuruv
