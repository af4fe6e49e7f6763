// The committed mask bitmaps of res/: both ways of building a region from a mask cover the same pixels,
// which are exactly those the mask rule puts inside.
#include "skin/portable/mask_rule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using derovavuruv::skin::IsOutsidePixel;
using derovavuruv::skin::MaskPixels;
using derovavuruv::skin::MaskRun;
using derovavuruv::skin::MaskSide;
using derovavuruv::skin::ScanMaskRuns;

const std::string kResDir = DEROVAVURUV_RES_DIR;
// An ID that the resource scripts do not define is skipped by the test, not reported.
const int kMaskIds[] = {130, 137, 139, 143, 144, 146, 148, 151, 152};

// Binary mode keeps the bytes of a bitmap as they are stored. A file that cannot be opened reads
// as empty text: an empty script adds nothing, and ParseBmp turns an empty bitmap down.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bitmap resource IDs to file names, from the resource script (and the scripts it includes); the IDs may
// be numbers or names defined in resource.h.
std::map<int, std::string> BitmapFiles()
{
    std::map<std::string, int> symbols;
    const std::regex define(R"(#define\s+(\w+)\s+(\d+))");
    // The text needs a variable of its own, because the regex iterator keeps pointing into it
    // while the loop runs.
    std::string header = ReadFile(kResDir + "/resource.h");
    for (std::sregex_iterator it(header.begin(), header.end(), define), end; it != end; ++it)
        symbols[(*it)[1]] = std::stoi((*it)[2]);

    std::map<int, std::string> files;
    // Multiline lets ^ match at the start of each line. Attribute words may stand between BITMAP
    // and the quoted file name.
    const std::regex bitmap(R"(^\s*(\w+)\s+BITMAP\s+(?:\w+\s+)*\"([^\"]+)\")", std::regex::multiline);
    // The pattern itself contains a bracket followed by a quote, which would end a plain raw
    // string, hence the "re" delimiter.
    const std::regex include(R"re(#include\s+"([^"]+\.rc\w*)")re");
    std::vector<std::string> scripts = {"DeRovavuruv.rc"};
    // Counted by index because the list grows inside the loop: included scripts are appended and
    // read in their turn, and appending may invalidate iterators.
    for (size_t i = 0; i < scripts.size(); ++i) {
        std::string text = ReadFile(kResDir + "/" + scripts[i]);
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it)
            scripts.push_back((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), bitmap), end; it != end; ++it) {
            std::string id = (*it)[1], file = (*it)[2];
            // An ID that starts with a digit is taken as a number, anything else is looked up in
            // resource.h. An unknown name gets -1, which no entry of kMaskIds equals, so its file
            // is never picked.
            int number = std::isdigit(static_cast<unsigned char>(id[0])) ? std::stoi(id)
                                                                         : (symbols.count(id) ? symbols[id] : -1);
            std::string::size_type pos;
            // Scripts write a backslash in a quoted name as two. Each pair becomes one slash, so
            // that "a\\b.bmp" opens as "a/b.bmp" on the host as well.
            while ((pos = file.find("\\\\")) != std::string::npos)
                file.replace(pos, 2, "/");
            files[number] = file;
        }
    }
    return files;
}

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top row first, BGRA
};

// Reads a little-endian number from its last byte to its first: 0x36 0x01 gives 0x01, then 0x01 *
// 256 + 0x36 = 0x136. The cast keeps bytes from 0x80 up from being sign-extended, and at() throws
// when the offset runs past the data.
uint32_t Le(const std::string& data, size_t offset, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data.at(offset + static_cast<size_t>(i)));
    return value;
}

// Uncompressed 24- or 32-bit BMP files, as the skin bitmaps are stored.
bool ParseBmp(const std::string& data, Bitmap& bmp, std::string& error)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the header reads below
    // stay within the data.
    if (data.size() < 54 || data.compare(0, 2, "BM") != 0) {
        error = "not a BMP file";
        return false;
    }
    const uint32_t offset = Le(data, 10, 4);
    const int32_t width = static_cast<int32_t>(Le(data, 18, 4));
    // Signed, because a negative height marks a bitmap stored with its top row first.
    const int32_t rawHeight = static_cast<int32_t>(Le(data, 22, 4));
    const uint32_t bits = Le(data, 28, 2), compression = Le(data, 30, 4);
    if ((bits != 24 && bits != 32) || compression != 0 || width <= 0 || rawHeight == 0) {
        error = "unsupported BMP: " + std::to_string(bits) + " bits, compression " + std::to_string(compression);
        return false;
    }
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15
    // + 3) with the low two bits cleared is 16.
    const size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) & ~static_cast<size_t>(3);
    // Checked for the whole picture before bmp is touched, so a short file leaves it empty.
    if (data.size() < offset + stride * static_cast<size_t>(height)) {
        error = "truncated pixel data";
        return false;
    }
    bmp.width = width;
    bmp.height = height;
    bmp.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With a positive height the bottom row is stored first: of 10 rows, the top one is stored
        // row 9.
        const int storedRow = rawHeight > 0 ? height - 1 - y : y;
        const size_t row = offset + stride * static_cast<size_t>(storedRow);
        for (int x = 0; x < width; ++x) {
            const size_t p = row + static_cast<size_t>(x) * bits / 8;
            // Three bytes are read at either depth, so blue ends up lowest and the top byte is 0;
            // the fourth byte of a 32-bit pixel is left out.
            bmp.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = Le(data, p, 3);
        }
    }
    return true;
}

// Pixel sets as one flag per pixel.
using PixelSet = std::vector<bool>;

// Right and bottom are exclusive, as in the runs themselves. The set must hold width times height
// flags, since the index is not checked.
void Paint(PixelSet& set, int width, const std::vector<MaskRun>& runs, bool value)
{
    for (const MaskRun& run : runs)
        for (int y = run.top; y < run.bottom; ++y)
            for (int x = run.left; x < run.right; ++x)
                set[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = value;
}

TEST(ResMasks, BothRegionMethodsCoverTheInsidePixelsOfEveryMask)
{
    const std::map<int, std::string> files = BitmapFiles();
    // Counts the masks really compared: with every ID skipped the loop would pass without testing
    // anything, and the last check catches that.
    int checked = 0;
    for (int id : kMaskIds) {
        auto found = files.find(id);
        if (found == files.end())
            continue;
        SCOPED_TRACE("mask " + std::to_string(id) + ": " + found->second);
        Bitmap bmp;
        std::string error;
        // An assertion, not an expectation: without a parsed bitmap there are no pixels to
        // compare.
        ASSERT_TRUE(ParseBmp(ReadFile(kResDir + "/" + found->second), bmp, error)) << error;
        const MaskPixels mask{bmp.pixels.data(), bmp.width, bmp.height};
        const size_t count = bmp.pixels.size();

        // The dialog's way: the full rectangle less the outside runs.
        PixelSet subtracted(count, true);
        Paint(subtracted, bmp.width, ScanMaskRuns(mask, MaskSide::Outside), false);
        // The controls' way: the union of the inside runs.
        PixelSet united(count, false);
        Paint(united, bmp.width, ScanMaskRuns(mask, MaskSide::Inside), true);

        size_t outside = 0;
        for (size_t i = 0; i < count; ++i) {
            // The rule for single pixels is the reference, so both sets are held against it and
            // not merely against each other.
            const bool inside = !IsOutsidePixel(bmp.pixels[i]);
            outside += inside ? 0 : 1;
            // Stops at the first wrong pixel instead of listing thousands. The index is turned
            // back into column and row: at a width of 100, index 205 is reported as 5,2.
            ASSERT_EQ(subtracted[i], inside)
                << "pixel " << i % static_cast<size_t>(bmp.width) << "," << i / static_cast<size_t>(bmp.width);
            ASSERT_EQ(united[i], inside) << "pixel " << i % static_cast<size_t>(bmp.width) << ","
                                         << i / static_cast<size_t>(bmp.width);
        }
        // Every mask cuts something away and keeps something; the main window loses only its corners.
        EXPECT_GT(outside, 0u);
        if (id == 130) {
            EXPECT_EQ(outside, 32u);
        }
        EXPECT_LT(outside, count);
        ++checked;
    }
    std::printf("checked %d mask bitmaps of res/\n", checked);
    EXPECT_GT(checked, 0) << "no mask bitmap of res/ found through " << kResDir << "/DeRovavuruv.rc";
}

}  // namespace
