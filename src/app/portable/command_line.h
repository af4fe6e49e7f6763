// The start-up decision, free of Windows: run mode is chosen by the switch anywhere in the command line.
#pragma once

#include <string>

namespace derovavuruv {

// The switch that makes a start run the uninstaller instead of relocating it.
inline constexpr wchar_t kRunBinSwitch[] = L"-runbin";

// True when the whole command line holds "-runbin" as a plain, case-sensitive substring: also inside a
// path or another argument, and never in capitals.
bool CommandLineHasRunBin(const std::wstring& commandLine);

}  // namespace derovavuruv
