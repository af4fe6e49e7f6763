// CString and the UTF-16 text of the portable rules hold the same units on Windows, where wchar_t is 16 bits.
#pragma once

#include "framework/cstring.h"

#include <string>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "CString must hold UTF-16 units");

inline std::u16string ToU16(const CString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.GetString()), static_cast<size_t>(text.GetLength()));
}

inline CString FromU16(const std::u16string& text)
{
    return CString(reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()));
}
