// CDialog: modal dialogs from a dialog template of the module's resources.
//
// Conventions: the object is usually local to the code that runs it; DoModal creates the window, runs
// the modal loop on the calling thread and returns when the window is gone. The window is bound to the
// object at WM_INITDIALOG, so that WindowProc sees every later message; OnInitDialog is dispatched
// through WindowProc too. The owner may belong to another thread: the platform disables and re-enables it
// across threads. A dialog object is used only by the thread that runs it.
#pragma once

#include "framework/wnd.h"

class CDialog : public CWnd {
public:
    // A null parent makes the calling thread's active window the owner.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
    {}

    // The value given to EndDialog; -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

    // TRUE lets the platform give the focus to the first control. When it leaves the window where the
    // template put it and the template does not centre itself, the dialog is centred afterwards.
    virtual BOOL OnInitDialog();
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // IDOK and IDCANCEL go to OnOK and OnCancel.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
