// Run mode's last step: the main dialog, run modally; the program ends when it closes.
#pragma once

#include <memory>

class CWinApp;

namespace derovavuruv {
class UninstallSession;

// The dialog hands productKey and session to each worker it starts.
void RunMainDialog(CWinApp& app, const wchar_t* productKey, const std::shared_ptr<UninstallSession>& session);
}  // namespace derovavuruv
