// A DLL that does nothing: loaded by loader.exe from a folder of the test's choosing, so that a process whose
// image lies elsewhere has a module inside the install folder.
#include <windows.h>

extern "C" __declspec(dllexport) int HoldMe()
{
    return 42;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
