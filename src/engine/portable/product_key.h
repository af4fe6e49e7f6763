// The product's name in the registry and the key its installer writes, in one place: start-up, the
// install record, the worker, the tests and the scripts (scripts/product-key.sh reads this file) all take
// them from here. Free of Windows, for the host tests.
#pragma once

#include <string>

namespace derovavuruv {

// The product GUID, braces included: the name of its key under the Uninstall key, and of the private
// folder that the relocated copy runs from.
inline constexpr wchar_t kProductKey[] = L"{7D3B9A41-52E6-4C8F-A1D0-3E6F82B5C947}";

// The key below HKEY_LOCAL_MACHINE that holds every program's uninstall record.
inline constexpr wchar_t kUninstallKeyRoot[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// kUninstallKeyRoot, a backslash and the key: the product's key below HKEY_LOCAL_MACHINE. Registry names
// ignore case, so this one spelling serves reading and removing.
std::wstring UninstallKeyPath(const std::wstring& productKey);

}  // namespace derovavuruv
