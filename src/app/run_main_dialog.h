// Run mode's last step: the main dialog, run modally; the program ends when it closes.
#pragma once

#include <memory>

namespace derovavuruv {
class UninstallSession;

// The dialog hands session to each worker it starts.
void RunMainDialog(const std::shared_ptr<UninstallSession>& session);
}  // namespace derovavuruv
