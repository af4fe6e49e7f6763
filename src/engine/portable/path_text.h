// Path text rules of the engine, free of Windows. Paths are joined, never normalised: what the install
// record holds is used as it is, doubled separators included.
#pragma once

#include <string>

namespace derovavuruv {

// first, one backslash, second: nothing trimmed, so a trailing backslash on first doubles and empty parts
// leave a bare separator.
std::wstring JoinPath(const std::wstring& first, const std::wstring& second);

// The text a running program is recognised by: A-Z folded to a-z (no other letter folded), cut before the
// last "." anywhere in the path, even one in a folder name. A path without any "." has the empty stem, so it
// matches only other dot-less paths.
std::wstring PathStem(const std::wstring& path);

// A name that stays in the folder it is joined to: no separator, no drive or stream colon, not "." or "..".
bool IsSingleName(const std::wstring& name);

}  // namespace derovavuruv
