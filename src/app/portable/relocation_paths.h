// Where the relocated copy lives and how it is started; free of Windows so that the host tests see it.
#pragma once

#include "engine/portable/private_copy_rule.h"

#include <cstddef>
#include <string>

namespace derovavuruv {

std::wstring CopyPath(const std::wstring& privateFolder);
// A private folder's name: the key, "-", and the random bytes in lower-case hexadecimal. Drawn afresh for every
// run, so that nobody can have made a folder of that name beforehand.
std::wstring PrivateFolderName(const std::wstring& productKey, const unsigned char* random, std::size_t count);
// The copy's quoted path, one space, and the run switch; what follows it (the handed starter, the unattended
// switches) is the caller's.
std::wstring CopyCommandLine(const std::wstring& copyPath);

}  // namespace derovavuruv
