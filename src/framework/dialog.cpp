#include "framework/dialog.h"

#include "framework/app_module.h"

namespace derovavuruv::frame {

INT_PTR Dialog::RunModal()
{
    HWND owner = m_parent ? m_parent->Handle() : ::GetActiveWindow();
    return ::DialogBoxParamW(ResourceModule(), MAKEINTRESOURCEW(m_templateId), owner, &Dialog::DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

bool Dialog::OnInitDialog()
{
    return true;
}

LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Never to Default: the dialog's own procedure would call DialogProc again.
        return OnInitDialog() ? TRUE : FALSE;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

bool Dialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        default:
            break;
        }
    }
    return Window::OnCommand(wParam, lParam);
}

// Only WM_INITDIALOG is handled here. Afterwards the dialog is subclassed, every message goes through
// WindowProc, and Default() reaches the platform's dialog procedure, which calls this one again: FALSE then
// leaves the message to the platform.
INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = reinterpret_cast<Dialog*>(lParam);
    if (!dialog->Bind(window))
        return TRUE;
    RECT before;
    ::GetWindowRect(window, &before);
    INT_PTR result = dialog->Dispatch(WM_INITDIALOG, wParam, lParam);
    RECT after;
    if (::IsWindow(window) && ::GetWindowRect(window, &after) && after.left == before.left
        && after.top == before.top && !(dialog->GetStyle() & DS_CENTER))
        dialog->CenterWindow();
    return result;
}

}  // namespace derovavuruv::frame
