/*
 * Handles paths purely as characters and asks the system nothing, so no result depends on what
 * exists on disk.
 */
#include "engine/portable/path_text.h"

namespace derovavuruv {

std::wstring JoinPath(const std::wstring& first, const std::wstring& second)
{
    std::wstring path;
    path.reserve(first.size() + 1 + second.size());
    path += first;
    path += L'\\';
    path += second;
    return path;
}

std::wstring PathStem(const std::wstring& path)
{
    const std::wstring::size_type dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return {};
    // "C:\My.Games\Run" becomes "c:\my": the last dot sits in the folder name, so the cut falls
    // there.
    std::wstring stem = path.substr(0, dot);
    for (wchar_t& ch : stem) {
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return stem;
}

bool IsSingleName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos;
}

}  // namespace derovavuruv
