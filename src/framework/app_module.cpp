/*
 * Resources are looked up in the module that started the process.
 */
#include "framework/app_module.h"

HINSTANCE AfxGetResourceHandle()
{
    return GetModuleHandleW(nullptr);
}
