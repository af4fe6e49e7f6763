#include "app/run_main_dialog.h"

#include "framework/win_app.h"

namespace derovavuruv {

// Until the main dialog exists, run mode ends once the program is initialised.
void RunMainDialog(CWinApp& /*app*/) {}

}  // namespace derovavuruv
