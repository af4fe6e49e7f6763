// Run mode's last step: the main dialog, run modally; the program ends when it closes.
#pragma once

#include <memory>

namespace derovavuruv {
class UninstallSession;

// The dialog hands session to each worker it starts. A dialog that cannot be created is logged and noted in
// session, so that the process ends as a failure.
void RunMainDialog(const std::shared_ptr<UninstallSession>& session);
}  // namespace derovavuruv
