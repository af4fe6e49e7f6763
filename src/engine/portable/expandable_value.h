// The environment references of an expandable registry value (REG_EXPAND_SZ), put in before any rule judges the
// value: installers write the install folder as "%SystemDrive%\Games\..." or "%ProgramFiles%\...". Free of
// Windows: the variables come through a lookup the caller gives (the uninstaller's own environment).
#pragma once

#include <optional>
#include <string>

namespace derovavuruv {

// The value of the environment variable name, or nothing when it is not set (or empty).
using VariableLookup = std::optional<std::wstring> (*)(const std::wstring& name);

// The text with each "%NAME%" replaced by the variable's value. Nothing (refused) when a reference names no
// variable, a '%' stays unmatched, or a value brings a '%' of its own (so no '%' is ever left), and when the
// expansion gives the path another root than its text has: the root ("C:\", "\\server\share\") stands in the
// text itself, or comes whole from a variable the text begins with and what follows it up to the next
// reference; a later variable may bring no root and no colon (another drive, or a stream). Text without '%'
// comes back as it is.
std::optional<std::wstring> ExpandedValue(const std::wstring& text, VariableLookup lookup);

}  // namespace derovavuruv
