/*
 * Pins down how raw registry data of each type becomes text, and when the caller's default comes
 * back instead. One table runs type, bytes and expected text through RegValueText; two short tests
 * add null buffers and the question of which types count as strings. The data is written out byte
 * by byte, so no registry is needed.
 */
#include "engine/portable/reg_value_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using derovavuruv::RegValueText;
using Bytes = std::vector<std::uint8_t>;

// UTF-16 little-endian bytes of text, without a terminating NUL.
Bytes Utf16(const std::u16string& text)
{
    Bytes bytes;
    for (char16_t unit : text) {
        // Splitting by value puts the low byte first whatever the host's byte order: u'a' becomes
        // 0x61, 0x00.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    // The left operand is a copy, so sums can be chained without changing kNul or another shared
    // operand.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kNul = {0, 0};

struct Case {
    const char* what;
    std::uint32_t type;
    Bytes data;
    std::wstring expected;
};

TEST(RegValueText, ConvertsEachTypeAndFallsBackToTheDefault)
{
    // No row's data converts to this text, so a returned default cannot be mistaken for a
    // converted or empty result.
    const std::wstring fallback = L"<default>";
    // In the short DWORD row, {0x2C, 0x01} is 44 + 1 * 256 = 300, with the missing high bytes
    // taken as zero. By the same rule a DWORD of no data is 0, while an empty string or empty
    // binary gives the default.
    const Case cases[] = {
        {"string up to its NUL", derovavuruv::kRegSz, Utf16(u"C:\\Games\\Play") + kNul, L"C:\\Games\\Play"},
        {"string without NUL ends with the data", derovavuruv::kRegSz, Utf16(u"Play"), L"Play"},
        {"string stops at an inner NUL", derovavuruv::kRegSz, Utf16(u"ab") + kNul + Utf16(u"cd") + kNul, L"ab"},
        {"odd last byte is a unit with a zero high byte", derovavuruv::kRegSz, Utf16(u"ab") + Bytes{'c'}, L"abc"},
        {"non-Latin text is kept", derovavuruv::kRegSz, Utf16(u"\uAC8C\uC784 \u00E9") + kNul, L"\uAC8C\uC784 \u00E9"},
        {"empty string", derovavuruv::kRegSz, kNul, fallback},
        {"no data at all", derovavuruv::kRegSz, {}, fallback},
        {"expand string stays unexpanded", derovavuruv::kRegExpandSz, Utf16(u"%ProgramFiles%\\Play") + kNul,
         L"%ProgramFiles%\\Play"},
        {"multi-string gives its first string", derovavuruv::kRegMultiSz,
         Utf16(u"first") + kNul + Utf16(u"second") + kNul + kNul, L"first"},
        {"multi-string with an empty first string", derovavuruv::kRegMultiSz, kNul + kNul, fallback},
        {"binary in upper-case hex", derovavuruv::kRegBinary, {0x0A, 0xFF}, L"0AFF"},
        {"binary keeps leading zero bytes", derovavuruv::kRegBinary, {0x00, 0x01, 0xB0}, L"0001B0"},
        {"empty binary", derovavuruv::kRegBinary, {}, fallback},
        {"DWORD 7", derovavuruv::kRegDword, {7, 0, 0, 0}, L"7"},
        {"DWORD 0", derovavuruv::kRegDword, {0, 0, 0, 0}, L"0"},
        {"DWORD 4294967295 is signed", derovavuruv::kRegDword, {0xFF, 0xFF, 0xFF, 0xFF}, L"-1"},
        {"DWORD smallest int", derovavuruv::kRegDword, {0, 0, 0, 0x80}, L"-2147483648"},
        {"DWORD largest int", derovavuruv::kRegDword, {0xFF, 0xFF, 0xFF, 0x7F}, L"2147483647"},
        {"DWORD is little-endian", derovavuruv::kRegDword, {0x01, 0x02, 0, 0}, L"513"},
        {"short DWORD fills the low bytes", derovavuruv::kRegDword, {0x2C, 0x01}, L"300"},
        {"DWORD of no data reads as zero", derovavuruv::kRegDword, {}, L"0"},
        {"DWORD longer than four bytes fails", derovavuruv::kRegDword, {1, 0, 0, 0, 0}, fallback},
        {"QWORD is not converted", derovavuruv::kRegQword, {1, 0, 0, 0, 0, 0, 0, 0}, fallback},
        {"REG_NONE", derovavuruv::kRegNone, Utf16(u"text") + kNul, fallback},
        {"big-endian DWORD", derovavuruv::kRegDwordBigEndian, {0, 0, 0, 7}, fallback},
        {"link", derovavuruv::kRegLink, Utf16(u"\\Registry\\Machine"), fallback},
        {"unknown type number", 99, {1, 2, 3}, fallback},
    };
    for (const Case& c : cases) {
        // data() of an empty vector may or may not be null, so the rows without data settle only
        // the zero size; the next test passes null explicitly.
        EXPECT_EQ(RegValueText(c.type, c.data.data(), c.data.size(), fallback), c.expected) << c.what;
    }
}

TEST(RegValueText, EmptyDefaultGivesEmptyTextAndANullBufferReadsAsNoData)
{
    EXPECT_EQ(RegValueText(derovavuruv::kRegBinary, nullptr, 0, L""), L"");
    // The size claims 8 bytes behind a null pointer; the default must come back without a read.
    EXPECT_EQ(RegValueText(derovavuruv::kRegSz, nullptr, 8, L"x"), L"x");
}

TEST(RegValueText, StringTypesAreTheOnesReadIntoATextBuffer)
{
    EXPECT_TRUE(derovavuruv::IsRegStringType(derovavuruv::kRegSz));
    EXPECT_TRUE(derovavuruv::IsRegStringType(derovavuruv::kRegExpandSz));
    EXPECT_TRUE(derovavuruv::IsRegStringType(derovavuruv::kRegMultiSz));
    EXPECT_FALSE(derovavuruv::IsRegStringType(derovavuruv::kRegBinary));
    // A link's data is UTF-16 text too, yet it is no string type here, in line with the default it
    // gives in the table.
    EXPECT_FALSE(derovavuruv::IsRegStringType(derovavuruv::kRegLink));
}

}  // namespace
