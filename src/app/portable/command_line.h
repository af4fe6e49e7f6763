// The start-up decision, free of Windows: run mode is chosen by the switch given as an argument of its own.
#pragma once

#include <string>

namespace derovavuruv {

// The switch that makes a start run the uninstaller instead of relocating it.
inline constexpr wchar_t kRunBinSwitch[] = L"-runbin";

// True when one of the arguments after the program, split as the system splits them, is exactly "-runbin"
// (case-sensitive). Text that merely holds it, inside a path, a quoted argument or "/LOG=...-runbin.log",
// does not count: a path of the caller's choosing must not turn the installed uninstaller into the copy.
bool CommandLineHasRunBin(const std::wstring& commandLine);

}  // namespace derovavuruv
