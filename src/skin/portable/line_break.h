// Where a label's text breaks into lines, without Windows: at spaces only, as Korean is written (a line never
// ends inside a word, which the system's own word breaking does to Hangul on some systems), and inside a word
// only where that word alone is wider than the line. The label measures; this decides.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace derovavuruv::skin {

// The width of a piece of text as one line, in the label's font (any unit, as long as the line's is the same).
using TextWidth = std::function<int(const std::wstring& text)>;

// The lines of text for lines `width` wide: a line feed always breaks (a carriage return before it is dropped),
// runs of spaces between words count as one break, and spaces at a line's ends are not shown. A word wider than
// the line is cut where the most of it fits, at least one character (never between the halves of a surrogate
// pair) per line. An empty text has no lines.
std::vector<std::wstring> BreakLines(const std::wstring& text, int width, const TextWidth& widthOf);

}  // namespace derovavuruv::skin
