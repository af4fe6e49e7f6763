// Run mode's last step: the main dialog, run modally; the program ends when it closes.
#pragma once

class CWinApp;

namespace derovavuruv {
void RunMainDialog(CWinApp& app);
}
