// MessageDialog: the uninstaller's own message box, a skinned window with one text and one OK button.
// ShowSkinMessage runs it modally on the calling thread, the owner's own in the program (the main dialog
// shows why a run stopped); the owner stays disabled until the message is closed. Screen readers read
// its title, 알림, its text and its button, 확인, which has the focus.
#pragma once

#include <memory>
#include <string>

#include "skin/mask_dialog.h"
#include "skin/skin_button.h"
#include "skin/skin_text.h"

namespace derovavuruv {

class MessageDialog : public MaskDialog {
public:
    MessageDialog(frame::Window* parent, std::wstring message);
    ~MessageDialog() override;

    bool OnInitDialog() override;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnDpiChanged(UINT dpi) override;

private:
    void CreateMessageControls();

    const std::wstring m_message;
    // Made at WM_INITDIALOG; their windows end with the dialog's window.
    std::unique_ptr<SkinButton> m_okButton;
    std::unique_ptr<SkinText> m_messageText;
};

// Returns when the user has closed the message, by its button, Enter or Esc: true. False at once when its window
// could not be created, with the system's error in *error (when given).
bool ShowSkinMessage(const std::wstring& message, HWND owner, DWORD* error = nullptr);

}  // namespace derovavuruv
