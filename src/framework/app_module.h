// The module whose resources the program loads: the executable itself.
#pragma once

#include <windows.h>

HINSTANCE AfxGetResourceHandle();
