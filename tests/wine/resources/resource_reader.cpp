/*
 * Pulls resources out of a loaded module and decodes their binary layouts into plain structures
 * that tests can compare. Find returns the raw bytes of one resource in one language, and the
 * dialog, icon group, version and bitmap readers take such bytes from there. Most of them walk the
 * data with a cursor that moves on with each read, so the order of the reads is the layout and
 * must not be changed. Counts and lengths come from the data itself, so the readers expect whole,
 * well-formed resources.
 */
#include "resource_reader.h"

#include <cstring>

namespace res_test {

// The bytes are not copied: the result points into the module and is good only while that stays
// loaded.
std::optional<Bytes> Find(HMODULE module, LPCWSTR type, WORD id, WORD language)
{
    HRSRC info = FindResourceExW(module, type, MAKEINTRESOURCEW(id), language);
    if (!info)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, info);
    if (!loaded)
        return std::nullopt;
    return Bytes{static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(module, info)};
}

// Called by the system once per language. The last argument is the address of the caller's vector,
// and returning TRUE keeps the enumeration going.
static BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR out)
{
    reinterpret_cast<std::vector<WORD>*>(out)->push_back(language);
    return TRUE;
}

std::vector<WORD> Languages(HMODULE module, LPCWSTR type, WORD id)
{
    std::vector<WORD> languages;
    // The return value is not needed: without a matching resource the callback never runs and the
    // list stays empty.
    EnumResourceLanguagesW(module, type, MAKEINTRESOURCEW(id), CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

Dib ReadDib(Bytes bytes)
{
    Dib dib;
    dib.size = bytes.size;
    if (bytes.size >= sizeof dib.header) {
        std::memcpy(&dib.header, bytes.data, sizeof dib.header);
        // The pixels are taken to follow the header directly, with no colour table between, so a
        // header of 40 bytes puts them at offset 40. They stay in the resource's memory. Data
        // shorter than a header yields only the size.
        dib.bits = bytes.data + dib.header.biSize;
    }
    return dib;
}

uint32_t Dib::Rgb(int x, int y) const
{
    // Rows of 24-bit pixels are padded to a multiple of four bytes: a width of 5 gives 15 bytes,
    // rounded up to 16.
    const size_t stride = (header.biWidth * 3 + 3) & ~3u;
    // A bitmap of positive height stores its bottom row first, so with a height of 10 the top row,
    // y = 0, is stored row 9. Each pixel is blue, green, red, and the result is 0xRRGGBB.
    const BYTE* p = bits + stride * (header.biHeight - 1 - y) + 3 * x;
    return p[2] << 16 | p[1] << 8 | p[0];
}

std::optional<std::wstring> StringFromBlock(HMODULE module, WORD id, WORD language)
{
    // Strings are stored in blocks of sixteen, numbered from 1: string 100 is in block 7, at
    // position 4.
    auto block = Find(module, RT_STRING, static_cast<WORD>(id / 16 + 1), language);
    if (!block)
        return std::nullopt;
    // Sixteen counted strings in a row; the wanted one is the (id % 16)-th.
    auto p = reinterpret_cast<const WCHAR*>(block->data);
    // Each string is a length followed by that many characters, without a terminator. An unused
    // position is a lone zero, so a missing string in an existing block comes back empty and not
    // as nullopt.
    for (int i = 0; i < id % 16; ++i)
        p += 1 + *p;
    return std::wstring(p + 1, *p);
}

namespace {

// Walks a template or version block, which align their fields on the resource's start.
class Cursor {
public:
    Cursor(const BYTE* base, size_t offset = 0) : base_(base), at_(offset) {}
    template <typename T> T Read()
    {
        T value;
        // Copied bytewise, because a field need not lie at an address aligned for its type.
        std::memcpy(&value, base_ + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    std::wstring ReadString()
    {
        std::wstring s;
        for (WCHAR c; (c = Read<WCHAR>()) != 0;)
            s += c;
        return s;
    }
    NameOrOrdinal ReadNameOrOrdinal()
    {
        NameOrOrdinal field;
        WORD first;
        std::memcpy(&first, base_ + at_, sizeof first);
        // 0xFFFF announces an ordinal in the next word. Any other value is already the first
        // character of the name, which is why it was looked at without moving on.
        if (first == 0xFFFF) {
            at_ += 2;
            field.ordinal = Read<WORD>();
        } else {
            field.name = ReadString();
        }
        return field;
    }
    // Rounds the offset up: 5 becomes 8 for a step of 4, and 8 stays 8.
    void Align(size_t to) { at_ = (at_ + to - 1) / to * to; }
    void Skip(size_t n) { at_ += n; }
    size_t At() const { return at_; }
    const BYTE* Here() const { return base_ + at_; }

private:
    const BYTE* base_;
    size_t at_;
};

}  // namespace

Dialog ReadDialog(Bytes bytes)
{
    Cursor c(bytes.data);
    Dialog d;
    d.version = c.Read<WORD>();
    d.signature = c.Read<WORD>();
    c.Read<DWORD>();  // help ID
    d.exStyle = c.Read<DWORD>();
    d.style = c.Read<DWORD>();
    const WORD count = c.Read<WORD>();
    d.x = c.Read<short>();
    d.y = c.Read<short>();
    d.cx = c.Read<short>();
    d.cy = c.Read<short>();
    d.menu = c.ReadNameOrOrdinal();
    d.windowClass = c.ReadNameOrOrdinal();
    d.title = c.ReadString();
    // The font fields exist only when one of these styles is set. Reading them regardless would
    // eat into the first control.
    if (d.style & (DS_SETFONT | DS_FIXEDSYS)) {
        d.pointSize = c.Read<WORD>();
        d.weight = c.Read<WORD>();
        d.italic = c.Read<BYTE>();
        d.charset = c.Read<BYTE>();
        d.typeface = c.ReadString();
    }
    for (WORD i = 0; i < count; ++i) {
        // Every control starts on a four-byte boundary, while the strings before it can end on any
        // even offset.
        c.Align(4);
        DialogItem item;
        c.Read<DWORD>();  // help ID
        item.exStyle = c.Read<DWORD>();
        item.style = c.Read<DWORD>();
        item.x = c.Read<short>();
        item.y = c.Read<short>();
        item.cx = c.Read<short>();
        item.cy = c.Read<short>();
        item.id = c.Read<DWORD>();
        item.windowClass = c.ReadNameOrOrdinal();
        item.title = c.ReadNameOrOrdinal();
        // The inner read runs first and passes the length word, then that many bytes are skipped.
        c.Skip(c.Read<WORD>());  // creation data
        d.items.push_back(item);
    }
    return d;
}

std::vector<IconEntry> ReadIconGroup(Bytes bytes)
{
    Cursor c(bytes.data);
    c.Read<WORD>();  // reserved
    c.Read<WORD>();  // type
    const WORD count = c.Read<WORD>();
    std::vector<IconEntry> entries;
    for (WORD i = 0; i < count; ++i) {
        IconEntry e;
        const BYTE w = c.Read<BYTE>(), h = c.Read<BYTE>();
        // A single byte cannot hold 256, so the format writes that size as 0.
        e.width = w ? w : 256;
        e.height = h ? h : 256;
        c.Skip(2 + 2);  // colour count, reserved, planes
        e.bitCount = c.Read<WORD>();
        c.Read<DWORD>();  // bytes in resource
        e.id = c.Read<WORD>();
        entries.push_back(e);
    }
    return entries;
}

static VersionBlock ReadVersionBlock(Cursor& c)
{
    const size_t start = c.At();
    const WORD length = c.Read<WORD>();
    const WORD valueLength = c.Read<WORD>();
    VersionBlock b;
    b.type = c.Read<WORD>();
    b.key = c.ReadString();
    c.Align(4);
    // Text values (type 1) give their length in characters, binary ones in bytes: a text length of
    // 5 means 10 bytes.
    const size_t valueBytes = b.type == 1 ? valueLength * sizeof(WCHAR) : valueLength;
    b.value.assign(c.Here(), c.Here() + valueBytes);
    c.Skip(valueBytes);
    c.Align(4);
    // The length covers the block with its children, so whatever remains before its end is another
    // child, read by recursion. Padding between children is not part of their own lengths and is
    // skipped separately.
    while (c.At() < start + length) {
        b.children.push_back(ReadVersionBlock(c));
        c.Align(4);
    }
    return b;
}

VersionBlock ReadVersion(Bytes bytes)
{
    Cursor c(bytes.data);
    return ReadVersionBlock(c);
}

// Looks at direct children only and returns the first match, or null. The pointer refers into this
// block and must not outlive it.
const VersionBlock* VersionBlock::Child(const std::wstring& name) const
{
    for (const auto& child : children)
        if (child.key == name)
            return &child;
    return nullptr;
}

std::wstring VersionBlock::Text() const
{
    std::wstring s(reinterpret_cast<const WCHAR*>(value.data()), value.size() / sizeof(WCHAR));
    // The stored value usually includes its terminator, which would otherwise make comparisons
    // with plain strings fail.
    while (!s.empty() && s.back() == L'\0')
        s.pop_back();
    return s;
}

}  // namespace res_test
