// How the programs that hold the install are named to the user: by their file names, the first few of them and
// then how many more, as Korean lists are written ("a.exe, b.exe, c.exe 외 2개").
#pragma once

#include <string>
#include <vector>

namespace derovavuruv {

// At most this many names are shown; the rest are counted.
constexpr size_t kProgramNamesShown = 3;

// The names in the order given, each once (two processes of one program are one program to close), joined with
// ", ", then " 외 N개" for the N names past the first kProgramNamesShown. Empty for no names.
std::wstring ProgramNamesText(const std::vector<std::wstring>& fileNames);

}  // namespace derovavuruv
