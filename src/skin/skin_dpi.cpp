/*
 * Looks up a window's DPI and turns a bitmap resource into one of the matching size. The DPI
 * functions of user32 are found by name at run time, so each caller has a path for a system
 * without them. LoadBitmapForDpi copies the resource's pixels out, resamples them and leaves a
 * 32-bit DIB section in the caller's CBitmap.
 */
#include "skin/skin_dpi.h"

#include <cstring>

#include "framework/dc.h"

namespace derovavuruv {

using skin::kSkinDpi;
using skin::Pixels;
using skin::Resample;
using skin::Resampling;

namespace {

// Both exist from Windows 10 1607 and 1703 on; older systems are system-DPI aware at most.
template <typename Function> Function User32Function(const char* name)
{
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

UINT WindowDpi(HWND hWnd)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up on the first call only; a null result is kept too.
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    // A null window or a result of 0 falls through to the screen's DPI below.
    UINT dpi = getDpiForWindow && hWnd ? getDpiForWindow(hWnd) : 0;
    if (!dpi) {
        CClientDC screen(nullptr);
        dpi = static_cast<UINT>(::GetDeviceCaps(screen, LOGPIXELSY));
    }
    return dpi ? dpi : kSkinDpi;
}

void KeepDialogDpiScalingOwn(HWND hDlg)
{
    using SetBehaviorFunction = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    static const auto setBehavior = User32Function<SetBehaviorFunction>("SetDialogDpiChangeBehavior");
    // The first DDC_DISABLE_ALL selects the flags to change, the second gives their new values.
    if (setBehavior)
        setBehavior(hDlg, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

bool LoadBitmapForDpi(CBitmap& bitmap, UINT id, UINT dpi, Resampling how)
{
    if (!bitmap.LoadBitmap(id))
        return false;
    if (dpi == kSkinDpi)
        return true;
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    Pixels source;
    source.width = bm.bmWidth;
    source.height = bm.bmHeight;
    source.data.resize(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    BITMAPINFO info = TopDownPixels32(bm.bmWidth, bm.bmHeight);
    {
        CClientDC screen(nullptr);
        if (::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), source.data.data(), &info, DIB_RGB_COLORS)
            != bm.bmHeight)
            return true;  // shown at its own size rather than not at all
    }
    // At 144 DPI a 100 × 40 bitmap becomes 150 × 60.
    const Pixels scaled = Resample(source, ScaleToDpi(bm.bmWidth, dpi), ScaleToDpi(bm.bmHeight, dpi), how);
    BITMAPINFO scaledInfo = TopDownPixels32(scaled.width, scaled.height);
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &scaledInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section)
        return true;
    // Rows of 32-bit pixels need no padding, so one copy fills the section.
    memcpy(bits, scaled.data.data(), scaled.data.size() * sizeof(uint32_t));
    bitmap.Attach(section);
    return true;
}

}  // namespace derovavuruv
