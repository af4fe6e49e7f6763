#include "engine/reg_value.h"

#include "platform/scoped_handle.h"
#include "engine/portable/reg_value_text.h"

#include <cstdint>
#include <vector>

namespace derovavuruv {

std::wstring ReadRegValue(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& defaultText)
{
    if (keyPath.empty() || valueName.empty())
        return defaultText;

    // The installer is a 32-bit program and wrote the record into the 32-bit view; a 64-bit build must ask
    // for that view by name or it would look in the other one.
    ScopedRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.Receive())
        != ERROR_SUCCESS)
        return defaultText;

    DWORD type = REG_NONE;
    DWORD size = 0;
    if (::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return defaultText;

    std::vector<std::uint8_t> data;
    DWORD read = 0;
    if (IsRegStringType(type)) {
        // One unit more than the data, zero-filled: a string stored without its NUL still ends.
        data.assign((size / 2 + 1) * sizeof(wchar_t), 0);
        read = size;
    } else if (type == REG_BINARY) {
        data.assign(size, 0);
        read = size;
    } else if (type == REG_DWORD) {
        // Exactly four bytes: longer data fails the read rather than being cut.
        data.assign(sizeof(DWORD), 0);
        read = sizeof(DWORD);
    } else {
        return defaultText;
    }

    // The empty binary value asks for a zero-sized buffer; give the call a valid pointer all the same.
    std::uint8_t none = 0;
    std::uint8_t* buffer = data.empty() ? &none : data.data();
    if (::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, nullptr, buffer, &read) != ERROR_SUCCESS)
        return defaultText;
    if (read > data.size())
        read = static_cast<DWORD>(data.size());
    return RegValueText(type, buffer, read, defaultText);
}

}  // namespace derovavuruv
