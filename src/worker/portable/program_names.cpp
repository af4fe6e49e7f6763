/*
 * Joins the distinct, non-empty file names with commas in order of first appearance; with no such
 * name the text is empty.
 */
#include "worker/portable/program_names.h"

#include <algorithm>

namespace derovavuruv {

std::wstring ProgramNamesText(const std::vector<std::wstring>& fileNames)
{
    std::vector<std::wstring> distinct;
    for (const std::wstring& name : fileNames)
        if (!name.empty() && std::find(distinct.begin(), distinct.end(), name) == distinct.end())
            distinct.push_back(name);
    std::wstring text;
    for (size_t i = 0; i < distinct.size() && i < kProgramNamesShown; ++i)
        text += (i == 0 ? L"" : L", ") + distinct[i];
    // With a limit of 3, five distinct names show three and end in 외 2개.
    if (distinct.size() > kProgramNamesShown)
        text += L" 외 " + std::to_wstring(distinct.size() - kProgramNamesShown) + L"개";
    return text;
}

}  // namespace derovavuruv
