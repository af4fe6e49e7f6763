// The executable's resources, read back by type, ID and language from two modules: this test program,
// which links the same resource script, and the product DeRovavuruv.exe beside it, opened as a data file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>

#include "resource.h"
#include "resources/resource_reader.h"

using namespace res_test;

namespace {

// Colours are written as Dib::Rgb returns them, 0x00RRGGBB, so red is the high byte; a COLORREF
// has red and blue the other way round and must not be compared with these.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr uint32_t kPanel = 0x212121, kPink = 0xF6569F, kGrey = 0x97A0A1;

// Parameter of the fixture. The name becomes the suffix of each test's name, so it must be unique
// and hold only characters that GoogleTest accepts there.
struct ModuleSource {
    const char* name;
    bool product;
};

// Runs each TEST_P below twice, once per module. The helpers report a missing resource themselves
// and return an empty value, so a test that sees null data or bits can just skip that case: the
// failure is already recorded.
class Resources : public testing::TestWithParam<ModuleSource> {
protected:
    void SetUp() override
    {
        // Opened as a data file, the product is mapped for reading its resources and none of its
        // code runs. If the load fails, the fatal assertion in SetUp keeps the test body from
        // running on a null module.
        if (GetParam().product) {
            module_ = LoadLibraryExW(L"DeRovavuruv.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
            ASSERT_NE(module_, nullptr) << "DeRovavuruv.exe beside the test program, error " << GetLastError();
        } else {
            // This handle adds no reference to the module, which is why TearDown must not free it.
            module_ = GetModuleHandleW(nullptr);
        }
    }
    void TearDown() override
    {
        // TearDown runs even after SetUp has failed, so module_ may still be null here.
        if (GetParam().product && module_)
            FreeLibrary(module_);
    }

    // The resource under 0x0804, which must be its only language: the code loads by ID alone.
    Bytes Chinese(LPCWSTR type, WORD id)
    {
        // Compares the whole list, so a second language fails as surely as a missing one. The
        // check is not fatal, and the lookup below still goes on.
        EXPECT_EQ(Languages(module_, type, id), std::vector<WORD>{kLangChinese}) << "resource " << id;
        auto bytes = Find(module_, type, id, kLangChinese);
        if (!bytes)
            ADD_FAILURE() << "resource " << id << " missing under 0x0804";
        // Callers must test data for null before they decode the bytes.
        return bytes.value_or(Bytes{});
    }

    // A missing bitmap gives a Dib with a zeroed header and null bits; Rgb must not be called on
    // it.
    Dib Bitmap(WORD id)
    {
        Bytes bytes = Chinese(RT_BITMAP, id);
        return bytes.data ? ReadDib(bytes) : Dib{};
    }

    HMODULE module_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Modules, Resources,
                         testing::Values(ModuleSource{"TestProgram", false}, ModuleSource{"Product", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The size in pixels that one bitmap must have.
struct BitmapCase {
    WORD id;
    int width, height;
};
// A picture and its mask are listed with the same size, since the mask is laid over the picture
// pixel by pixel.
const BitmapCase kBitmaps[] = {
    {IDB_MAIN_BK, 760, 424},        {IDB_MAIN_MASK, 760, 424},         {IDB_BTN_CANCEL_MASK, 160, 48},
    {IDB_BTN_CANCEL, 160, 48},      {IDB_BTN_UNINSTALL_MASK, 160, 48}, {IDB_BTN_UNINSTALL, 160, 48},
    {IDB_PROGRESS_BAR, 700, 14},    {IDB_PROGRESS_FILL, 700, 14},      {IDB_PROGRESS_MASK, 700, 14},
    {IDB_BTN_FINISH_MASK, 160, 48}, {IDB_BTN_FINISH, 160, 48},         {IDB_BTN_CLOSE_MASK, 15, 16},
    {IDB_BTN_CLOSE, 15, 16},        {IDB_BTN_MINIMIZE_MASK, 17, 4},    {IDB_BTN_MINIMIZE, 17, 4},
    {IDB_MSG_BK, 486, 272},         {IDB_MSG_MASK, 486, 272},          {IDB_BTN_OK_MASK, 160, 48},
    {IDB_BTN_OK, 160, 48},
};

TEST_P(Resources, BitmapsAre24BitBottomUpDibsOfTheirSizeAndLoadAsBitmaps)
{
    for (const auto& c : kBitmaps) {
        SCOPED_TRACE(c.id);
        // No null check is needed: a missing bitmap has a zeroed header, which fails the
        // comparisons below without any pixel being read.
        const Dib dib = Bitmap(c.id);
        const BITMAPINFOHEADER& h = dib.header;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, c.height);  // positive: bottom-up
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
        // For the 15 x 16 close button a row takes 45 bytes, padded to 48, so the resource is 40 +
        // 48 * 16 = 808 bytes. The 160-pixel buttons need no padding: 480 is already a multiple of
        // four.
        EXPECT_EQ(h.biClrUsed, 0u);
        // No colour table, rows padded to four bytes, nothing else.
        EXPECT_EQ(dib.size, 40 + ((c.width * 3 + 3) & ~3u) * c.height);

        // The way the skin loads them.
        HBITMAP bitmap = LoadBitmapW(module_, MAKEINTRESOURCEW(c.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        ASSERT_TRUE(GetObjectW(bitmap, sizeof info, &info));
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        DeleteObject(bitmap);
    }
}

// Pure-white pixels of a mask lie outside its window; a dialog mask must be white only in its four
// corners, within `depth` pixels of both edges, since the region code subtracts one region per pixel.
struct CornerMaskCase {
    WORD id;
    // Exclusive limit on the distance from the nearest vertical and the nearest horizontal edge,
    // counted from 0: depth 4 allows distances 0 to 3.
    int depth;
    // Total over all four corners.
    int whitePixels;
};
// The sums give the white pixels of one corner row by row, starting at the edge: the message mask
// has 8 + 5 + 3 + 2 + 2 + 1 + 1 + 1 = 23 per corner, 92 in all. The number of terms equals the
// depth.
const CornerMaskCase kCornerMasks[] = {
    {IDB_MAIN_MASK, 4, 32},
    {IDB_MSG_MASK, 8, 4 * (8 + 5 + 3 + 2 + 2 + 1 + 1 + 1)},
    {IDB_PROGRESS_MASK, 3, 4 * (3 + 2 + 1)},
};

TEST_P(Resources, DialogAndProgressMasksAreWhiteOnlyInTheirRoundedCorners)
{
    for (const auto& c : kCornerMasks) {
        SCOPED_TRACE(c.id);
        const Dib dib = Bitmap(c.id);
        if (!dib.bits)
            continue;
        const int w = dib.header.biWidth, h = dib.header.biHeight;
        int white = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (dib.Rgb(x, y) == kWhite) {
                    ++white;
                    // Folds the four corners into one by taking the distance to the nearer edge.
                    // In the 760-pixel main mask x = 757 is 2 from the right edge, below the depth
                    // of 4, while x = 755 is 4 away and fails.
                    const bool inCorner = std::min(x, w - 1 - x) < c.depth && std::min(y, h - 1 - y) < c.depth;
                    EXPECT_TRUE(inCorner) << "white at " << x << "," << y;
                    // The four corners mirror each other.
                    EXPECT_EQ(dib.Rgb(w - 1 - x, y), kWhite);
                    EXPECT_EQ(dib.Rgb(x, h - 1 - y), kWhite);
                }
        // The checks in the loop only look at pixels that are white; the total also catches
        // corners that are cut too little.
        EXPECT_EQ(white, c.whitePixels);
        // The very corner is cut, the middle of every edge is not.
        EXPECT_EQ(dib.Rgb(0, 0), kWhite);
        EXPECT_NE(dib.Rgb(w / 2, 0), kWhite);
        EXPECT_NE(dib.Rgb(0, h / 2), kWhite);
    }
}

// Grey inside the mask matters because only pure white is outside the window: a region builder
// that treated every light colour as white would punch holes here.
TEST_P(Resources, TheMessageMaskHasLightGreyAreasInside)
{
    const Dib dib = Bitmap(IDB_MSG_MASK);
    ASSERT_NE(dib.bits, nullptr);
    // Only the distinct colours are kept, so the test says that light grey occurs, not where or
    // how much.
    std::set<uint32_t> colours;
    for (int y = 0; y < dib.header.biHeight; ++y)
        for (int x = 0; x < dib.header.biWidth; ++x)
            colours.insert(dib.Rgb(x, y));
    EXPECT_TRUE(colours.count(kBlack));
    EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [](uint32_t c) {
        // Each channel must be at least 0xC0 and the colour not pure white: 0xC0C0C0 passes,
        // 0xFFFFFF does not. The last shift needs no mask because the top byte of an Rgb value is
        // zero.
        return c != kWhite && (c & 0xFF) >= 0xC0 && (c >> 8 & 0xFF) >= 0xC0 && (c >> 16) >= 0xC0;
    }));
}

// Checks one mask thoroughly, then requires the others to have identical pixels, so the shape
// tests need not be repeated for each button.
TEST_P(Resources, EveryButtonMaskIsTheSamePill)
{
    const Dib pill = Bitmap(IDB_BTN_CANCEL_MASK);
    ASSERT_NE(pill.bits, nullptr);
    // Rounded ends of radius 24: the corners are cut, the ends' middles and the long edges are not.
    for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 47}, {159, 47}, {3, 3}, {156, 44}})
        EXPECT_EQ(pill.Rgb(x, y), kWhite) << x << "," << y;
    // With 48 rows there is no single middle row, so the ends are probed at row 24 on the left and
    // row 23 on the right. By contrast (3, 3) above is white: it lies 21 both ways from (24, 24),
    // and 21² + 21² = 882 exceeds 24² = 576.
    for (auto [x, y] : {std::pair{0, 24}, {159, 23}, {24, 0}, {135, 47}, {80, 24}})
        EXPECT_EQ(pill.Rgb(x, y), kBlack) << x << "," << y;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x) {
            const uint32_t c = pill.Rgb(x, y);
            // Fatal, so that a wrong mask stops at its first bad pixel and does not report
            // thousands. Having only two colours also means that the pill has no smoothed edge,
            // unlike the glyph masks.
            ASSERT_TRUE(c == kWhite || c == kBlack) << x << "," << y;
            ASSERT_EQ(c, pill.Rgb(159 - x, y)) << x << "," << y;
            ASSERT_EQ(c, pill.Rgb(x, 47 - y)) << x << "," << y;
        }
    for (WORD id : {IDB_BTN_UNINSTALL_MASK, IDB_BTN_FINISH_MASK, IDB_BTN_OK_MASK}) {
        const Dib other = Bitmap(id);
        ASSERT_NE(other.bits, nullptr);
        // Compares everything after the 40-byte header. Rows of 160 pixels fill 480 bytes exactly,
        // so no padding bytes can make equal pictures differ.
        EXPECT_EQ(0, memcmp(other.bits, pill.bits, pill.size - 40)) << id;
    }
}

// The glyph masks give the close and minimise buttons their shapes: black cores, grey (inside) edges.
TEST_P(Resources, GlyphMasksAreBlackWithGreyEdges)
{
    // Grey here means anything but the two pure colours; the hue is not checked.
    const auto isGrey = [](uint32_t c) { return c != kWhite && c != kBlack; };
    const Dib cross = Bitmap(IDB_BTN_CLOSE_MASK);
    ASSERT_NE(cross.bits, nullptr);
    int grey = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 15; ++x)
            grey += isGrey(cross.Rgb(x, y));
    EXPECT_GT(grey, 0);
    // The glyph is 15 x 16, so (7, 8) is its middle.
    EXPECT_EQ(cross.Rgb(7, 8), kBlack);                              // where the strokes cross
    for (auto [x, y] : {std::pair{7, 0}, {0, 8}, {14, 8}, {7, 15}})  // between the arms
        EXPECT_EQ(cross.Rgb(x, y), kWhite) << x << "," << y;

    const Dib bar = Bitmap(IDB_BTN_MINIMIZE_MASK);
    ASSERT_NE(bar.bits, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 17; ++x) {
            // The bar is not symmetric: both left corners are white, but the right end is filled
            // up to its corners. A mirror check like the pill's would fail here.
            const bool leftCorner = x == 0 && (y == 0 || y == 3);
            EXPECT_EQ(bar.Rgb(x, y) == kWhite, leftCorner) << x << "," << y;
        }
    // Of the four rows, the outer ones, 0 and 3, are the grey edge and row 1 belongs to the black
    // core.
    EXPECT_EQ(bar.Rgb(8, 1), kBlack);
    EXPECT_TRUE(isGrey(bar.Rgb(8, 0)));
    EXPECT_TRUE(isGrey(bar.Rgb(8, 3)));
}

// One pixel of a picture and the exact colour it must have.
struct ColourCase {
    WORD id;
    int x, y;
    uint32_t rgb;
};
// The button samples at (16, 24) lie on the pill but left of the caption area, columns 40 to 119,
// that the next test searches; a sample inside that area could hit a letter.
const ColourCase kColours[] = {
    {IDB_MAIN_BK, 200, 300, kPanel},    {IDB_MSG_BK, 240, 250, kPanel},     {IDB_BTN_CANCEL, 16, 24, kGrey},
    {IDB_BTN_UNINSTALL, 16, 24, kPink}, {IDB_BTN_FINISH, 16, 24, kPink},    {IDB_BTN_OK, 16, 24, kPink},
    {IDB_PROGRESS_BAR, 350, 7, kWhite}, {IDB_PROGRESS_FILL, 350, 7, kPink}, {IDB_BTN_CLOSE, 7, 8, kWhite},
    {IDB_BTN_MINIMIZE, 8, 2, kWhite},
};

TEST_P(Resources, ImagesUseTheSkinColours)
{
    for (const auto& c : kColours) {
        const Dib dib = Bitmap(c.id);
        if (!dib.bits)
            continue;
        EXPECT_EQ(dib.Rgb(c.x, c.y), c.rgb) << c.id << " at " << c.x << "," << c.y;
    }
}

TEST_P(Resources, ButtonImagesCarryACaptionInTheirMiddle)
{
    // The caption's colour against the pill's: dark on grey for cancel, white on pink for the others.
    struct Caption {
        WORD id;
        uint32_t ground, ink;
    };
    for (const Caption& c : {Caption{IDB_BTN_CANCEL, kGrey, kPanel}, Caption{IDB_BTN_UNINSTALL, kPink, kWhite},
                             Caption{IDB_BTN_FINISH, kPink, kWhite}, Caption{IDB_BTN_OK, kPink, kWhite}}) {
        const Dib dib = Bitmap(c.id);
        if (!dib.bits)
            continue;
        // Counts exact matches in the middle 80 x 24 pixels, 1920 in all. Blended pixels at the
        // letters' edges do not count, hence the low threshold of 20; an image without a caption
        // would give 0. This shows that there is a caption, not what it says.
        int ink = 0;
        for (int y = 12; y < 36; ++y)
            for (int x = 40; x < 120; ++x)
                ink += dib.Rgb(x, y) == c.ink;
        EXPECT_GT(ink, 20) << c.id;
    }
}

TEST_P(Resources, StringsHaveTheirTextsAndLoadByIdAlone)
{
    // The texts are Korean apart from the about box entry, yet all are stored under the Chinese
    // language ID, because that is the language of the block they are read from.
    const std::pair<WORD, std::wstring> kStrings[] = {
        {IDS_ABOUTBOX, L"关于 DeRovavuruv(&A)..."},
        {IDS_NO_INSTALL_RECORD, L"게임 설치 기록을 찾을 수 없습니다"},
        {IDS_PROGRAM_RUNNING, L"프로그램이 실행 중입니다. 종료 후 다시 삭제를 진행해 주세요"},
        {IDS_REMOVING, L"Brisklane 런처를 삭제하는 중입니다"},
        {IDS_REMOVED_AT_RESTART, L"사용 중인 파일은 컴퓨터를 다시 시작하면 삭제됩니다."},
        {IDS_SOMETHING_STAYED,
         L"일부 항목을 삭제하지 못했습니다. 사용 중인 프로그램을 닫은 뒤 제거 프로그램을 다시 실행해 주세요."},
        {IDS_PROGRAMS_HOLD_INSTALL, L"다음 프로그램이 실행 중입니다: %s. 프로그램을 종료한 뒤 다시 시도해 주세요."},
    };
    // Strings are stored in blocks of sixteen and the block number is the resource ID: string 100
    // would be in block 100 / 16 + 1 = 7, which holds 96 to 111. These calls check the language of
    // the blocks; the texts follow below.
    Chinese(RT_STRING, IDS_ABOUTBOX / 16 + 1);
    Chinese(RT_STRING, IDS_SOMETHING_STAYED / 16 + 1);
    for (const auto& [id, text] : kStrings) {
        // A missing string gives an empty optional, which never equals a text, so no separate
        // check is needed.
        EXPECT_EQ(StringFromBlock(module_, id, kLangChinese), text) << id;
        // LoadStringW cuts off what does not fit, so a text added to the table must stay below 128
        // characters or the buffer must grow.
        WCHAR buffer[128] = {};
        // The returned length excludes the terminator and is 0 on failure, which makes an empty
        // string that fails the comparison.
        EXPECT_EQ(std::wstring(buffer, LoadStringW(module_, id, buffer, 128)), text) << id;
    }
}

// What a template's header must say. The sizes are in dialog units, not pixels, and depend on the
// font when the dialog is created.
struct DialogCase {
    WORD id;
    DWORD style, exStyle;
    short cx, cy;
    WORD pointSize, weight;
    const wchar_t* title;
    size_t items;
};
const DialogCase kDialogs[] = {
    {IDD_ABOUTBOX, 0x80C800C8, 0, 170, 62, 9, FW_DONTCARE, L"关于 DeRovavuruv", 4},
    {IDD_DEROVAVURUV_DIALOG, 0x90080048, WS_EX_APPWINDOW, 320, 200, 9, FW_DONTCARE, L"", 0},
    {IDD_MSG_DIALOG, 0x80080048, 0, 316, 182, 8, FW_NORMAL, L"", 0},
};

TEST_P(Resources, DialogTemplatesAreExtendedWithTheirStylesSizesAndFont)
{
    for (const auto& c : kDialogs) {
        SCOPED_TRACE(c.id);
        Bytes bytes = Chinese(RT_DIALOG, c.id);
        if (!bytes.data)
            continue;
        const Dialog d = ReadDialog(bytes);
        EXPECT_EQ(d.version, 1);
        // Version 1 followed by 0xFFFF marks an extended template; a plain DLGTEMPLATE begins with
        // its style and has no weight, italic or charset fields.
        EXPECT_EQ(d.signature, 0xFFFF);
        EXPECT_EQ(d.style, c.style);
        EXPECT_EQ(d.exStyle, c.exStyle);
        EXPECT_EQ(d.x, 0);
        EXPECT_EQ(d.y, 0);
        EXPECT_EQ(d.cx, c.cx);
        EXPECT_EQ(d.cy, c.cy);
        // Ordinal 0 together with an empty name means that the field is absent: no menu, and
        // below, the standard dialog class.
        EXPECT_EQ(d.menu.ordinal, 0);
        EXPECT_EQ(d.menu.name, L"");
        EXPECT_EQ(d.windowClass.ordinal, 0);
        EXPECT_EQ(d.windowClass.name, L"");
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(d.pointSize, c.pointSize);
        EXPECT_EQ(d.weight, c.weight);
        EXPECT_EQ(d.italic, 0);
        EXPECT_EQ(d.charset, DEFAULT_CHARSET);
        EXPECT_EQ(d.typeface, L"MS Shell Dlg");
        EXPECT_EQ(d.items.size(), c.items);
    }
}

// A control's window class as the dialog manager sees it: an ordinal of a predefined class or a name.
std::wstring ClassName(const NameOrOrdinal& field)
{
    switch (field.ordinal) {
    case 0x0080:
        return L"button";
    case 0x0082:
        return L"static";
    case 0:
        break;
    default:
        // An unexpected class stays readable in the failure: ordinal 0x0081 gives "#129", which
        // equals none of the expected names.
        return L"#" + std::to_wstring(field.ordinal);
    }
    std::wstring name = field.name;
    // Window class names are not case-sensitive, so "Static" and "static" must compare equal.
    for (auto& ch : name)
        ch = towlower(ch);
    return name;
}

TEST_P(Resources, TheAboutBoxShowsIconNameVersionLineAndOk)
{
    Bytes bytes = Chinese(RT_DIALOG, IDD_ABOUTBOX);
    ASSERT_NE(bytes.data, nullptr);
    const Dialog d = ReadDialog(bytes);
    // Fatal because the code below indexes items 0 to 3 directly.
    ASSERT_EQ(d.items.size(), 4u);
    struct ItemCase {
        DWORD id;
        const wchar_t* windowClass;
        DWORD style;
        short x, y, cx, cy;
    };
    const ItemCase kItems[] = {
        {0xFFFF, L"static", 0x50000003, 14, 14, 21, 20},
        {0xFFFF, L"static", 0x50020080, 42, 14, 114, 8},
        {0xFFFF, L"static", 0x50020000, 42, 26, 114, 8},
        {IDOK, L"button", 0x50030001, 113, 41, 50, 14},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DialogItem& item = d.items[i];
        const ItemCase& c = kItems[i];
        // The template stores a 32-bit ID. Comparing the low word accepts a static control's -1
        // whether it is stored as 0xFFFF or 0xFFFFFFFF.
        EXPECT_EQ(item.id & 0xFFFF, c.id);
        EXPECT_EQ(ClassName(item.windowClass), c.windowClass);
        EXPECT_EQ(item.style, c.style);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.x, c.x);
        EXPECT_EQ(item.y, c.y);
        EXPECT_EQ(item.cx, c.cx);
        EXPECT_EQ(item.cy, c.cy);
    }
    // An icon control's title is the ordinal of the icon to show, not a text, and must name the
    // program's own icon group.
    EXPECT_EQ(d.items[0].title.ordinal, IDR_MAINFRAME);
    EXPECT_EQ(d.items[1].title.name, L"DeRovavuruv，1.0 版");
    EXPECT_FALSE(d.items[2].title.name.empty());
    EXPECT_EQ(d.items[3].title.name, L"确定");
}

TEST_P(Resources, TheIconHasNineSquare32BitDibImagesWithAlpha)
{
    Bytes group = Chinese(RT_GROUP_ICON, IDR_MAINFRAME);
    ASSERT_NE(group.data, nullptr);
    // Filled in the group's order, so the comparison at the end checks order and number as well as
    // the sizes.
    std::vector<int> sizes;
    for (const IconEntry& e : ReadIconGroup(group)) {
        SCOPED_TRACE(e.width);
        sizes.push_back(e.width);
        EXPECT_EQ(e.height, e.width);
        EXPECT_EQ(e.bitCount, 32);
        // The group holds only descriptions; each image is a resource of its own, found by the ID
        // in its entry.
        Bytes image = Chinese(RT_ICON, e.id);
        if (!image.data)
            continue;
        ASSERT_GE(image.size, sizeof(BITMAPINFOHEADER));
        // An icon image may also be a whole PNG file, which starts with this signature and has no
        // BITMAPINFOHEADER to read.
        ASSERT_NE(0, memcmp(image.data, "\x89PNG", 4)) << "stored as PNG";
        const BITMAPINFOHEADER h = ReadDib(image).header;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, e.width);
        // The header counts both halves: a 48-pixel image states a height of 96.
        EXPECT_EQ(h.biHeight, 2 * e.width);  // colour rows and AND-mask rows
        EXPECT_EQ(h.biBitCount, 32);
        // The rounded corners are transparent, the middle opaque: the alpha channel is in use.
        const BYTE* bgra = image.data + 40;
        const int n = e.width;
        EXPECT_EQ(bgra[3], 0);  // the bottom-left corner
        // Pixels take four bytes with alpha last, and the rows run bottom-up. For n = 16 this is
        // row 8, column 8: 4 * (16 * 8 + 8) + 3 = 547.
        EXPECT_EQ(bgra[4 * (n * (n / 2) + n / 2) + 3], 255);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 96, 128, 192, 256}));
    HICON icon = LoadIconW(module_, MAKEINTRESOURCEW(IDR_MAINFRAME));
    EXPECT_NE(icon, nullptr);
}

TEST_P(Resources, TheManifestIsUsEnglishAndAsksForAdminDpiAwarenessAndCommonControls6)
{
    // Windows takes a program's manifest from ID 1. It is the one resource here under US English,
    // so the Chinese helper cannot be used.
    EXPECT_EQ(Languages(module_, RT_MANIFEST, 1), std::vector<WORD>{kLangEnglishUs});
    auto bytes = Find(module_, RT_MANIFEST, 1, kLangEnglishUs);
    ASSERT_TRUE(bytes);
    // The resource has no terminating zero to rely on, so the string is built from pointer and
    // size.
    const std::string xml(reinterpret_cast<const char*>(bytes->data), bytes->size);
    // Plain substring searches, so quotes and spacing in the manifest must match exactly. The
    // architecture follows this test program's word size, and the product must therefore be built
    // for the same one.
    for (const char* piece :
         {"level=\"requireAdministrator\"", "uiAccess=\"false\"", ">true</dpiAware>",
          "name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"", "publicKeyToken=\"6595b64144ccf1df\"",
          "language=\"*\"", sizeof(void*) == 4 ? "processorArchitecture=\"x86\"" : "processorArchitecture=\"amd64\""})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece;
}

TEST_P(Resources, TheVersionRecordIs1001ForAChineseUnicodeTable)
{
    Bytes bytes = Chinese(RT_VERSION, 1);
    ASSERT_NE(bytes.data, nullptr);
    const VersionBlock root = ReadVersion(bytes);
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    // Copied out because the value is a byte vector; the size check above guarantees that exactly
    // one structure is read.
    memcpy(&fixed, root.value.data(), sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    // Each half packs two numbers into its high and low words: 0x00010000 is 1.0 and 0x00000001 is
    // 0.1, together 1.0.0.1. The text fields below say 1.0.0.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

    // Child gives a pointer into the tree, so root must live as long as strings, vars and the
    // blocks found through them.
    const VersionBlock* strings = root.Child(L"StringFileInfo");
    ASSERT_TRUE(strings);
    ASSERT_EQ(strings->children.size(), 1u);
    const VersionBlock& table = strings->children[0];
    // The key is the language and the code page in hexadecimal: 0804 and 04b0, which is 1200,
    // Unicode.
    EXPECT_EQ(table.key, L"080404b0");
    for (const wchar_t* key : {L"FileVersion", L"ProductVersion"}) {
        const VersionBlock* value = table.Child(key);
        ASSERT_TRUE(value) << key;
        EXPECT_EQ(value->Text(), L"1.0.0") << key;
    }

    const VersionBlock* vars = root.Child(L"VarFileInfo");
    ASSERT_TRUE(vars);
    const VersionBlock* translation = vars->Child(L"Translation");
    ASSERT_TRUE(translation);
    // Two little-endian words, 0x0804 and 0x04B0. They must agree with the table's key, since
    // readers of version information build the key's name from this pair.
    EXPECT_EQ(translation->value, (std::vector<BYTE>{0x04, 0x08, 0xB0, 0x04}));
}

// The manifest's dependency must resolve for this word size, or the windows fall back to the old common
// controls without anyone noticing. The assembly's folder tells, not DllGetVersion: Wine's version 6
// build still reports 5.81.
TEST(Manifest, ActivatesCommonControls6ForThisProcess)
{
    // A bare name is resolved through the process's activation context, so the folder found
    // depends on this program's own manifest.
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(comctl, path, MAX_PATH);
    std::wstring lower(path);
    for (auto& ch : lower)
        ch = towlower(ch);
    // The name is matched from the assembly to the start of its version; the architecture before
    // it and the build number after it may vary.
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << "loaded " << static_cast<const wchar_t*>(path);
    FreeLibrary(comctl);
}

}  // namespace
