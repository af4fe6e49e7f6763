// A second reference for start-up time: only what the uninstaller must do before its window can show, and
// nothing of its own. It carries the uninstaller's resources (so the same manifest selects the version 6
// common controls), initialises the common controls the same way, and shows the main dialog's template
// empty. Its time against the minimal window is the part of the uninstaller's ratio that the platform
// sets; the rest is the uninstaller's own work.
#include <windows.h>

#include <commctrl.h>

#include "resource.h"

static INT_PTR CALLBACK EmptyDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_DEROVAVURUV_DIALOG), nullptr, EmptyDialogProc, 0);
    return 0;
}
