// The removal itself, as the worker thread runs it, written against the dialog's window handle only.
#pragma once

#include "worker/reliable_post.h"

#include "framework/cstring.h"

#include <windows.h>

namespace derovavuruv {

// How the run shows one of its two failure messages; the program passes ShowSkinMessage.
using ShowMessageFunction = void (*)(const CString& text, HWND owner);

struct UninstallServices {
    ShowMessageFunction showMessage;
    PostFunction post = PostMessageW;
};

// Returns 1 when the removal ran to its end, 0 when it stopped at a check. Posts the running state and the
// progress to dialogWindow; the final state is the caller's.
int RunUninstallOn(HWND dialogWindow, const CString& productKey, const UninstallServices& services);

}  // namespace derovavuruv
