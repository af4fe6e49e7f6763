/*
 * Turns a registry value's raw bytes into text. RegValueText picks a converter by type, and an
 * empty conversion result is replaced by defaultText at the end. Units and numbers are assembled
 * from single bytes by shifts, so neither the alignment of the data nor the machine's byte order
 * matters.
 */
#include "engine/portable/reg_value_text.h"

namespace derovavuruv {

bool IsRegStringType(std::uint32_t type)
{
    return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

namespace {

std::wstring StringText(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    for (std::size_t at = 0; at < size; at += 2) {
        // The bytes 41 00 42 give "AB": the last unit has no second byte to read.
        const std::uint8_t high = at + 1 < size ? data[at + 1] : 0;
        const wchar_t unit = static_cast<wchar_t>(data[at] | (high << 8));
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

std::wstring BinaryText(const std::uint8_t* data, std::size_t size)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring text;
    text.reserve(size * 2);
    for (std::size_t at = 0; at < size; ++at) {
        text += digits[data[at] >> 4];
        text += digits[data[at] & 0xF];
    }
    return text;
}

std::wstring DwordText(const std::uint8_t* data, std::size_t size)
{
    // The read buffer holds exactly four bytes: more data fails the read, less fills the low-order bytes.
    if (size > 4)
        return {};
    std::uint32_t value = 0;
    for (std::size_t at = 0; at < size; ++at)
        value |= static_cast<std::uint32_t>(data[at]) << (8 * at);
    std::int64_t number = value;
    // A set top bit means a negative number: FF FF FF FF is 4294967295, less 2^32 gives -1.
    if (value >= 0x80000000u)
        number -= 0x100000000LL;
    const bool negative = number < 0;
    // In 64 bits even -2147483648 can be negated without overflow.
    std::uint64_t magnitude = static_cast<std::uint64_t>(negative ? -number : number);
    std::wstring digits;
    // Digits come out lowest first, hence the insertion at the front; the body runs once even for
    // zero, giving "0".
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? L"-" + digits : digits;
}

}  // namespace

std::wstring RegValueText(std::uint32_t type, const std::uint8_t* data, std::size_t size,
                          const std::wstring& defaultText)
{
    // Null data counts as zero bytes, so no converter reads through the pointer.
    if (!data)
        size = 0;
    std::wstring text;
    switch (type) {
    case kRegSz:
    case kRegExpandSz:
    case kRegMultiSz:
        text = StringText(data, size);
        break;
    case kRegBinary:
        text = BinaryText(data, size);
        break;
    case kRegDword:
        text = DwordText(data, size);
        break;
    default:
        break;
    }
    return text.empty() ? defaultText : text;
}

}  // namespace derovavuruv
