#include "skin/portable/line_break.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using derovavuruv::skin::BreakLines;
using Lines = std::vector<std::wstring>;

// Every character one unit wide: the widths of the cases can be counted by eye.
int Characters(const std::wstring& text)
{
    return static_cast<int>(text.size());
}

TEST(LineBreak, BreaksAtSpacesAndInsideAWordOnlyWhereItAloneIsWiderThanTheLine)
{
    const std::wstring smile{wchar_t(0xD83D), wchar_t(0xDE00)};
    struct Case {
        std::wstring text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        // The fault seen: the system broke "제거" across two lines. Here a line ends only where a word does.
        {L"일부 항목을 삭제하지 못했습니다.", 10, {L"일부 항목을", L"삭제하지", L"못했습니다."}},
        {L"사용 중인 프로그램을 닫은 뒤 제거 프로그램을",
         11,
         {L"사용 중인 프로그램을", L"닫은 뒤 제거", L"프로그램을"}},
        // A line exactly as wide as the box fits.
        {L"ab cd", 5, {L"ab cd"}},
        // Too wide alone: cut where the most fits; what is left goes on as a word.
        {L"abcdefghij", 4, {L"abcd", L"efgh", L"ij"}},
        {L"ab abcdefg c", 4, {L"ab", L"abcd", L"efg", L"c"}},
        // Runs of spaces are one break, and no line starts or ends with one.
        {L"  a   b  ", 10, {L"a b"}},
        // Line feeds always break; an empty line between two stays.
        {L"a\r\nb", 10, {L"a", L"b"}},
        {L"a\n\nb", 10, {L"a", L"", L"b"}},
        // No room at all: still a character per line, never half of a surrogate pair.
        {L"ab", 0, {L"a", L"b"}},
        {smile + smile, 1, {smile, smile}},
        {L"", 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakLines(c.text, c.width, Characters), c.lines) << c.width;
}

// With a real font's widths, Hangul twice as wide as Latin letters: every line fits, and put back together the
// lines give the text's words in order.
TEST(LineBreak, LinesFitAndKeepEveryWordOfAMixedText)
{
    auto widthOf = [](const std::wstring& text) {
        int width = 0;
        for (wchar_t c : text)
            width += c >= 0xAC00 && c <= 0xD7A3 ? 22 : 11;
        return width;
    };
    const std::wstring text = L"다음 프로그램이 실행 중입니다: BrisklaneCrashReporter.exe, overlay.exe, "
                              L"updater.exe 외 2개. 프로그램을 종료한 뒤 다시 시도해 주세요.";
    const Lines lines = BreakLines(text, 420, widthOf);
    std::wstring joined;
    for (const std::wstring& line : lines) {
        EXPECT_LE(widthOf(line), 420) << line.size();
        EXPECT_FALSE(line.empty());
        joined += (joined.empty() ? L"" : L" ") + line;
    }
    EXPECT_EQ(joined, text);
}

}  // namespace
