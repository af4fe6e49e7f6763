#include "app/derovavuruv_app.h"

#include <windows.h>

// The one application object. It lives here, beside the entry point, so that the test programs, which
// link the rest of the program, carry none.
namespace derovavuruv {
CDeRovavuruvApp theApp;
}  // namespace derovavuruv

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return AfxWinMain();
}
