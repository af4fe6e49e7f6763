// Whether a program file is running, recognised by its full path without extension.
#pragma once

#include <windows.h>

#include <string>

namespace derovavuruv {

// True when some running process's program file has the same path stem as programPath: letters A-Z folded,
// cut before the last ".", so "C:\Play\Start.EXE" is matched by "c:\play\start.bin" but not by the same name
// in another folder. False when none does or when the process list cannot be taken.
bool IsProgramRunning(const std::wstring& programPath);

// The steps IsProgramRunning takes per process, apart so that the fallbacks can be seen working.
//
// Opens the process for reading its program path: with PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, else
// with PROCESS_QUERY_LIMITED_INFORMATION, which processes of higher integrity still grant. NULL if neither.
HANDLE OpenProcessForImagePath(DWORD processId);
// The process's program file path, cut to MAX_PATH units; empty if it cannot be read. A 32-bit caller's
// GetModuleFileNameExW cannot read a 64-bit process and a limited handle does not admit it at all, so
// QueryFullProcessImageNameW is asked when it gives nothing.
std::wstring GetProcessImagePath(HANDLE process);

}  // namespace derovavuruv
