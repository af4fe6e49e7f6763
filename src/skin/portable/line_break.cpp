#include "skin/portable/line_break.h"

namespace derovavuruv::skin {
namespace {

bool IsTrailingSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The words of one paragraph, the spaces between them dropped.
std::vector<std::wstring> WordsOf(const std::wstring& paragraph)
{
    std::vector<std::wstring> words;
    size_t start = 0;
    while (start < paragraph.size()) {
        const size_t space = paragraph.find(L' ', start);
        const size_t end = space == std::wstring::npos ? paragraph.size() : space;
        if (end > start)
            words.push_back(paragraph.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The length of the longest start of word that fits, at least one character, a surrogate pair kept whole.
size_t FittingStart(const std::wstring& word, int width, const TextWidth& widthOf)
{
    size_t fits = 0;
    for (size_t length = 1; length <= word.size(); ++length) {
        if (length < word.size() && IsTrailingSurrogate(word[length]))
            continue;
        if (widthOf(word.substr(0, length)) > width)
            break;
        fits = length;
    }
    if (fits == 0) {
        fits = 1;
        if (word.size() > 1 && IsTrailingSurrogate(word[1]))
            fits = 2;
    }
    return fits;
}

void BreakParagraph(const std::wstring& paragraph, int width, const TextWidth& widthOf,
                    std::vector<std::wstring>& lines)
{
    std::wstring line;
    for (std::wstring word : WordsOf(paragraph)) {
        if (!line.empty()) {
            const std::wstring longer = line + L' ' + word;
            if (widthOf(longer) <= width) {
                line = longer;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        // A word on a line of its own: cut only when it alone is wider than the line.
        while (widthOf(word) > width) {
            const size_t fits = FittingStart(word, width, widthOf);
            if (fits >= word.size())
                break;
            lines.push_back(word.substr(0, fits));
            word.erase(0, fits);
        }
        line = word;
    }
    // A paragraph without words (an empty line between two line feeds) still takes its line.
    lines.push_back(line);
}

}  // namespace

std::vector<std::wstring> BreakLines(const std::wstring& text, int width, const TextWidth& widthOf)
{
    std::vector<std::wstring> lines;
    if (text.empty())
        return lines;
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find(L'\n', start);
        std::wstring paragraph = text.substr(start, feed == std::wstring::npos ? std::wstring::npos : feed - start);
        if (!paragraph.empty() && paragraph.back() == L'\r')
            paragraph.pop_back();
        BreakParagraph(paragraph, width, widthOf, lines);
        if (feed == std::wstring::npos)
            break;
        start = feed + 1;
    }
    return lines;
}

}  // namespace derovavuruv::skin
