// The start-up decision, free of Windows: run mode is chosen by the switch given as an argument of its own.
#pragma once

#include <cstdint>
#include <string>

namespace derovavuruv {

// The switch that makes a start run the uninstaller instead of relocating it.
inline constexpr wchar_t kRunBinSwitch[] = L"-runbin";

// True when one of the arguments after the program, split as the system splits them, is exactly "-runbin"
// (case-sensitive). Text that merely holds it, inside a path, a quoted argument or "/LOG=...-runbin.log",
// does not count: a path of the caller's choosing must not turn the installed uninstaller into the copy.
bool CommandLineHasRunBin(const std::wstring& commandLine);

// The switch by which the first process tells its copy which of the copy's handles it inherited on the
// started uninstaller's own file: "-starter:" and the handle's value in hexadecimal.
inline constexpr wchar_t kStarterSwitch[] = L"-starter:";

// " -starter:<hex>", to follow the run switch.
std::wstring StarterSwitch(std::uintptr_t handleValue);

// The handle value of the one argument that is "-starter:" followed by 1 to 16 hexadecimal digits, not 0;
// 0 when there is none, when it is malformed, or when there are several (nobody can say which one counts).
std::uintptr_t StarterHandleValue(const std::wstring& commandLine);

// The switches by which a first process that waits for the outcome (/S, /WAIT) tells its copy which inherited
// handles are the channel it is told through: the event set once the outcome is written, and the 4-byte
// mapping that holds it. Unnamed objects handed down, so that no other program can make or open them first.
inline constexpr wchar_t kToldSwitch[] = L"-told:";
inline constexpr wchar_t kCodeSwitch[] = L"-code:";

// " <name><hex>", to follow the run switch; name is one of the switches above.
std::wstring HandleSwitch(const wchar_t* name, std::uintptr_t handleValue);
// The value of the one argument that is name followed by 1 to 16 hexadecimal digits, as StarterHandleValue reads
// "-starter:".
std::uintptr_t HandleValueOf(const std::wstring& commandLine, const wchar_t* name);

}  // namespace derovavuruv
