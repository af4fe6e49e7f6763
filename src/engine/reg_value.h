// Reading one value of the install record from HKEY_LOCAL_MACHINE.
#pragma once

#include <string>

namespace derovavuruv {

// The value valueName of keyPath (relative to HKEY_LOCAL_MACHINE, 32-bit registry view) as text: strings up
// to their first NUL, the first string of a multi-string, binary data as upper-case hex, REG_DWORD as signed
// decimal. defaultText whenever that gives nothing: empty arguments, a missing key or value, a failed read,
// another type, empty data.
std::wstring ReadRegValue(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& defaultText);

}  // namespace derovavuruv
