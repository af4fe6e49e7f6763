/*
 * Shows a message in a modal skinned window, its text handed over through a public member.
 * ShowSkinMessage fills that member between construction and DoModal; OnInitDialog then makes the
 * controls from it, and clicks and DPI changes come in through the overrides.
 */
#include "ui/msg_dlg.h"

#include "resource.h"
#include "skin/skin_button.h"
#include "skin/skin_text.h"

namespace derovavuruv {

CQzMsgDlg::CQzMsgDlg(CWnd* pParent) : CMaskDlg(IDD_MSG_DIALOG, {IDB_MSG_MASK, IDB_MSG_BK}, pParent)
{}

CQzMsgDlg::~CQzMsgDlg() = default;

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
    SkinTextArgs text;
    text.id = IDC_TXT_MESSAGE;
    text.text = m_strMessage;
    text.x = 32;
    text.y = 75;
    text.cx = 420;
    text.cy = 100;
    text.fontHeight = 22;
    m_pTxtMessage = CreateSkinText(this, text);
    SkinButtonArgs ok;
    ok.id = IDC_BTN_OK;
    ok.x = 295;
    ok.y = 193;
    ok.face = IDB_BTN_OK;
    ok.mask = IDB_BTN_OK_MASK;
    m_pBtnOK = CreateSkinButton(this, ok);
    CString name;
    // When a string cannot be loaded, the window keeps the text it has instead of being blanked.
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
    // A control's notification has its window in lParam; menu and accelerator commands have 0
    // there.
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_BTN_OK) {
        OnOK();
        return TRUE;
    }
    return CMaskDlg::OnCommand(wParam, lParam);
}

bool ShowSkinMessage(const CString& strMessage, HWND hOwner, DWORD* error)
{
    CQzMsgDlg dlg(CWnd::FromHandle(hOwner));
    // OnInitDialog reads the text inside DoModal, so it has to be in place first.
    dlg.m_strMessage = strMessage;
    if (dlg.DoModal() != -1)
        return true;
    if (error)
        *error = ::GetLastError();
    return false;
}

}  // namespace derovavuruv
