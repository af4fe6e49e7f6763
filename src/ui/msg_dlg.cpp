#include "ui/msg_dlg.h"

#include "resource.h"
#include "skin/skin_button.h"
#include "skin/skin_text.h"

CQzMsgDlg::CQzMsgDlg(CWnd* pParent) : CMaskDlg(IDD_MSG_DIALOG, pParent) {}

CQzMsgDlg::~CQzMsgDlg() = default;

UINT CQzMsgDlg::GetMaskBitmapID()
{
    return IDB_MSG_MASK;
}

UINT CQzMsgDlg::GetBkBitmapID()
{
    return IDB_MSG_BK;
}

BOOL CQzMsgDlg::OnInitDialog()
{
    CMaskDlg::OnInitDialog();
    CreateMsgControls();
    // Over the main dialog wherever the user has dragged it, not where the template puts the message.
    CenterWindow(GetParent());
    return TRUE;
}

void CQzMsgDlg::CreateMsgControls()
{
    m_pTxtMessage = CreateSkinText(this, IDC_TXT_MESSAGE, m_strMessage, 32, 75, 420, 100, RGB(255, 255, 255), 22,
                                   700, L"微软雅黑");
    m_pBtnOK = CreateSkinButton(this, IDC_BTN_OK, 295, 193, IDB_BTN_OK, IDB_BTN_OK, IDB_BTN_OK, IDB_BTN_OK,
                                IDB_BTN_OK_MASK, FALSE);
    CString name;
    if (name.LoadString(IDS_TITLE_MESSAGE))
        SetWindowText(name);
    if (name.LoadString(IDS_NAME_OK))
        m_pBtnOK->SetWindowText(name);
}

void CQzMsgDlg::OnDpiChanged(UINT nDpi)
{
    if (m_pTxtMessage)
        m_pTxtMessage->ApplyDpi(nDpi);
    if (m_pBtnOK)
        m_pBtnOK->ApplyDpi(nDpi);
    Invalidate(TRUE);
}

BOOL CQzMsgDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_BTN_OK) {
        OnOK();
        return TRUE;
    }
    return CMaskDlg::OnCommand(wParam, lParam);
}

void ShowSkinMessage(const CString& strMessage, HWND hOwner)
{
    CQzMsgDlg dlg(CWnd::FromHandle(hOwner));
    dlg.m_strMessage = strMessage;
    dlg.DoModal();
}
