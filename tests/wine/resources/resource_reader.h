// Reads raw resources back from a module by type, ID and language, and decodes the few binary formats
// the uninstaller's resources use (DIB, string block, DLGTEMPLATEEX, icon group, VS_VERSIONINFO).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace res_test {

constexpr WORD kLangChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);  // 0x0804
constexpr WORD kLangEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);        // 0x0409

struct Bytes {
    const BYTE* data = nullptr;
    size_t size = 0;
};

// The resource's bytes under exactly this language, or nothing.
std::optional<Bytes> Find(HMODULE module, LPCWSTR type, WORD id, WORD language);

// Every language under which the module holds the resource.
std::vector<WORD> Languages(HMODULE module, LPCWSTR type, WORD id);

struct Dib {
    BITMAPINFOHEADER header{};
    size_t size = 0;  // bytes of the whole resource
    const BYTE* bits = nullptr;
    // 0x00RRGGBB of pixel (x, y), y counted from the top; only for 24-bit bottom-up DIBs.
    uint32_t Rgb(int x, int y) const;
};
Dib ReadDib(Bytes bytes);

// The text of string `id` from its block of sixteen.
std::optional<std::wstring> StringFromBlock(HMODULE module, WORD id, WORD language);

// A name or ordinal field of a dialog template.
struct NameOrOrdinal {
    WORD ordinal = 0;  // non-zero when the field is an ordinal
    std::wstring name;
};

struct DialogItem {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    NameOrOrdinal windowClass, title;
};

struct Dialog {
    WORD version = 0, signature = 0;
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu, windowClass;
    std::wstring title;
    WORD pointSize = 0, weight = 0;
    BYTE italic = 0, charset = 0;
    std::wstring typeface;
    std::vector<DialogItem> items;
};
Dialog ReadDialog(Bytes bytes);

struct IconEntry {
    int width = 0, height = 0;  // 256 where the group stores 0
    WORD bitCount = 0;
    WORD id = 0;
};
std::vector<IconEntry> ReadIconGroup(Bytes bytes);

// One node of a VS_VERSIONINFO tree.
struct VersionBlock {
    std::wstring key;
    WORD type = 0;  // 1 text, 0 binary
    std::vector<BYTE> value;
    std::vector<VersionBlock> children;
    const VersionBlock* Child(const std::wstring& name) const;
    std::wstring Text() const;
};
VersionBlock ReadVersion(Bytes bytes);

}  // namespace res_test
