// Registry data to text, free of Windows: the engine reads a value's type and raw bytes from the registry and
// turns them into the one line of text the uninstall works with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace derovavuruv {

// The registry's own type numbers, spelled out here so that this file needs no Windows header.
enum RegValueType : std::uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegDwordBigEndian = 5,
    kRegLink = 6,
    kRegMultiSz = 7,
    kRegQword = 11,
};

// Whether a value of this type is read into a UTF-16 buffer (the caller sizes it as bytes / 2 + 1 units).
bool IsRegStringType(std::uint32_t type);

// The text of one value, from the bytes the registry returned (UTF-16 little-endian for strings, little-endian
// for REG_DWORD). Strings end at their first NUL or at the end of the data; an odd last byte counts as a unit
// with a zero high byte, as it would in the zero-filled read buffer. Only the first string of a multi-string
// is kept. Binary data becomes "%02X" per byte; REG_DWORD is signed decimal, shorter data filling the low
// bytes and longer data failing the read. Whatever yields no text (unsupported type, empty data, failed read)
// gives defaultText. Each UTF-16 unit becomes one wchar_t: on Windows the text as the system holds it.
std::wstring RegValueText(std::uint32_t type, const std::uint8_t* data, std::size_t size,
                          const std::wstring& defaultText);

}  // namespace derovavuruv
