/*
 * Shows one text and an OK button in a modal skinned window. The text is kept at construction, and
 * the controls are made from it only once the window is being initialised. ShowSkinMessage holds
 * the dialog on its stack, so the dialog lasts for that one call.
 */
#include "ui/message_dialog.h"

#include <utility>

#include "framework/app_module.h"
#include "resource.h"

namespace derovavuruv {

MessageDialog::MessageDialog(frame::Window* parent, std::wstring message)
    : MaskDialog(IDD_MSG_DIALOG, {IDB_MSG_MASK, IDB_MSG_BK}, parent), m_message(std::move(message))
{
}

MessageDialog::~MessageDialog() = default;

bool MessageDialog::OnInitDialog()
{
    MaskDialog::OnInitDialog();
    CreateMessageControls();
    // Over the main dialog wherever the user has dragged it, not where the template puts the message.
    CenterWindow(GetParent());
    return true;
}

void MessageDialog::CreateMessageControls()
{
    SkinTextArgs text;
    text.id = IDC_TXT_MESSAGE;
    text.text = m_message;
    text.x = 32;
    text.y = 75;
    text.cx = 420;
    text.cy = 100;
    text.fontHeight = 22;
    m_messageText = CreateSkinText(this, text);
    SkinButtonArgs ok;
    ok.id = IDC_BTN_OK;
    ok.x = 295;
    ok.y = 193;
    ok.face = IDB_BTN_OK;
    ok.mask = IDB_BTN_OK_MASK;
    m_okButton = CreateSkinButton(this, ok);
    if (const std::wstring title = frame::LoadText(IDS_TITLE_MESSAGE); !title.empty())
        SetText(title.c_str());
    if (const std::wstring name = frame::LoadText(IDS_NAME_OK); !name.empty())
        m_okButton->SetText(name.c_str());
}

void MessageDialog::OnDpiChanged(UINT dpi)
{
    // Both pointers are null until CreateMessageControls has run, and a DPI change may come before
    // that.
    if (m_messageText)
        m_messageText->ApplyDpi(dpi);
    if (m_okButton)
        m_okButton->ApplyDpi(dpi);
    Invalidate(TRUE);
}

bool MessageDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0, which is also the high word of a menu command, so the nonzero lParam, the
    // control's window, is what marks a button's notification.
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_BTN_OK) {
        OnOK();
        return true;
    }
    return MaskDialog::OnCommand(wParam, lParam);
}

bool ShowSkinMessage(const std::wstring& message, HWND owner, DWORD* error)
{
    MessageDialog dialog(frame::Window::FromHandle(owner), message);
    if (dialog.RunModal() != -1)
        return true;
    // Read before the return, since destroying the dialog may replace the thread's last error.
    if (error)
        *error = ::GetLastError();
    return false;
}

}  // namespace derovavuruv
