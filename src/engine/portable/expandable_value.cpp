/*
 * Replaces environment references in one left-to-right pass while building a second string,
 * rootPart, that records which root the text itself settles. The result is accepted only if the
 * full expansion has that same root.
 */
#include "engine/portable/expandable_value.h"

#include "platform/portable/path_text.h"

namespace derovavuruv {

std::optional<std::wstring> ExpandedValue(const std::wstring& text, VariableLookup lookup)
{
    if (text.find(L'%') == std::wstring::npos)
        return text;
    std::wstring expanded;
    // The part of the expansion that decides the root: the text before the first reference that does not open
    // it, with the value of one that does.
    std::wstring rootPart;
    bool rootPartDone = false;
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find(L'%', at);
        const std::wstring literal = text.substr(at, open == std::wstring::npos ? std::wstring::npos : open - at);
        expanded += literal;
        if (!rootPartDone)
            rootPart += literal;
        if (open == std::wstring::npos)
            break;
        const size_t close = text.find(L'%', open + 1);
        if (close == std::wstring::npos || close == open + 1 || !lookup)
            return std::nullopt;
        const std::optional<std::wstring> value = lookup(text.substr(open + 1, close - open - 1));
        if (!value || value->empty() || value->find(L'%') != std::wstring::npos)
            return std::nullopt;
        // Only a reference at the very start may supply the root: "%SystemDrive%\Games" with "C:"
        // makes rootPart "C:\Games", so the root is "C:\".
        if (open == 0) {
            rootPart += *value;
        } else {
            if (RootLength(*value) != 0 || value->find(L':') != std::wstring::npos || value->rfind(L"\\\\", 0) == 0)
                return std::nullopt;
            rootPartDone = true;
        }
        expanded += *value;
        // The scan resumes after the closing '%', so an inserted value is never expanded again.
        at = close + 1;
    }
    const size_t root = RootLength(expanded);
    // Catches a root that takes shape only where pieces join, which checking each value alone
    // would miss.
    if (root != RootLength(rootPart) || expanded.compare(0, root, rootPart, 0, root) != 0)
        return std::nullopt;
    return expanded;
}

}  // namespace derovavuruv
