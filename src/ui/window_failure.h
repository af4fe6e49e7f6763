// A window of the run that could not be created: the main dialog, or the message that tells why a run stopped.
// Nobody then saw the question or the reason, so the run must not end as if the user had closed the window: it
// ends as a failure (1603), and the log says which window failed, why, and whether this desktop can show any
// window at all. Called on the thread that tried to show the window.
#pragma once

#include <windows.h>

namespace derovavuruv {

class UninstallSession;

// which names the window for the log ("the main window"); error is the system's error of the failed creation.
// session may be null (nothing is logged or settled then).
void NoteWindowFailure(UninstallSession* session, const wchar_t* which, DWORD error);

}  // namespace derovavuruv
