// CQzMsgDlg: the uninstaller's own message box, a skinned window with one text and one OK button.
// ShowSkinMessage runs it modally on the calling thread, the owner's own in the program (the main dialog
// shows why a run stopped); the owner stays disabled until the message is closed. Screen readers read
// its title, 알림, its text and its button, 확인, which has the focus.
#pragma once

#include <memory>

#include "framework/cstring.h"
#include "skin/mask_dlg.h"
#include "skin/skin_button.h"
#include "skin/skin_text.h"

namespace derovavuruv {

class CQzMsgDlg : public CMaskDlg {
public:
    explicit CQzMsgDlg(CWnd* pParent);
    ~CQzMsgDlg() override;

    BOOL OnInitDialog() override;

    // Made at WM_INITDIALOG; their windows end with the dialog's window.
    std::unique_ptr<CSkinButton> m_pBtnOK;
    std::unique_ptr<CQzSkinText> m_pTxtMessage;
    // Set before DoModal.
    CString m_strMessage;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnDpiChanged(UINT nDpi) override;

private:
    void CreateMsgControls();
};

// Returns when the user has closed the message, by its button, Enter or Esc: true. False at once when its window
// could not be created, with the system's error in *error (when given).
bool ShowSkinMessage(const CString& strMessage, HWND hOwner, DWORD* error = nullptr);

}  // namespace derovavuruv
