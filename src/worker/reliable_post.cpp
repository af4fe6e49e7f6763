#include "worker/reliable_post.h"

namespace derovavuruv {

bool PostReliably(HWND window, UINT message, WPARAM wParam, LPARAM lParam, PostFunction post)
{
    // Short at first, so that a briefly busy dialog costs the worker next to nothing.
    DWORD delay = 1;
    while (!post(window, message, wParam, lParam)) {
        if (!IsWindow(window))
            return false;
        Sleep(delay);
        if (delay < 50)
            delay *= 2;
    }
    return true;
}

}  // namespace derovavuruv
