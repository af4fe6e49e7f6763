// CDeRovavuruvDlg: the uninstaller's one window. It asks whether to remove the launcher, shows the progress
// bar while the worker removes it and says goodbye afterwards; the worker switches between these states
// with the private messages of worker/uninstall_messages.h. CAboutDlg: the About box of the system menu.
//
// Ownership: the skin controls are created at WM_INITDIALOG, their windows end with the dialog's window and
// their objects with the dialog object. Everything here runs on the thread that calls DoModal.
#pragma once

#include <memory>
#include <vector>

#include "framework/dialog.h"
#include "skin/mask_dlg.h"

class CQzSkinText;
class CSkinButton;
class CQzSkinProgressControl;

class CDeRovavuruvDlg : public CMaskDlg {
public:
    explicit CDeRovavuruvDlg(CWnd* pParent = nullptr);
    ~CDeRovavuruvDlg() override;

    BOOL OnInitDialog() override;
    UINT GetMaskBitmapID() override;
    UINT GetBkBitmapID() override;

    // One of UNINSTALL_FAILED, UNINSTALL_RUNNING, UNINSTALL_SUCCEEDED; any other value changes nothing.
    void OnUninstallState(int nState);

protected:
    // The private messages first, then the message map (OnWndMsg).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The dialog's own message map; everything it does not handle goes to CMaskDlg.
    LRESULT OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    LRESULT OnNcHitTest(CPoint point);
    void OnBtnMinimize();
    void OnBtnClose();
    void OnBtnUninstall();

    void CreateSkinControls();

    HICON m_hIcon;
    CQzSkinText* m_pTxtQuestion = nullptr;
    CQzSkinText* m_pTxtNote = nullptr;
    CQzSkinText* m_pTxtFarewell = nullptr;
    CSkinButton* m_pBtnUninstall = nullptr;
    CSkinButton* m_pBtnCancel = nullptr;
    CSkinButton* m_pBtnFinish = nullptr;
    CQzSkinProgressControl* m_pProgress = nullptr;

private:
    // All nine controls, the cross and the minimise button included, for release with the dialog.
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
};
