// Posting from the worker to the dialog without losing a message.
#pragma once

#include <windows.h>

namespace derovavuruv {

using PostFunction = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

// Posts the message; when the post fails while the window still exists (its thread's queue of posted
// messages is full), waits briefly and posts again. Gives up only once the window is gone, which is how a
// closed dialog ends a worker's reports. The post function is PostMessageW; tests pass one that fails.
bool PostReliably(HWND window, UINT message, WPARAM wParam, LPARAM lParam, PostFunction post = PostMessageW);

}  // namespace derovavuruv
