// The module whose resources the program loads, the executable itself, and its string table.
//
// Conventions: nothing here owns anything the caller must free; any thread may call.
#pragma once

#include <windows.h>

#include <string>

namespace derovavuruv::frame {

HINSTANCE ResourceModule();

// The string resource id; empty when it is missing.
std::wstring LoadText(UINT id);

}  // namespace derovavuruv::frame
