// Path text rules of the engine, free of Windows. Paths are joined, never normalised: what the install
// record holds is used as it is, doubled separators included.
#pragma once

#include <string>

namespace derovavuruv {

// first, one backslash, second: nothing trimmed, so a trailing backslash on first doubles and empty parts
// leave a bare separator.
std::wstring JoinPath(const std::wstring& first, const std::wstring& second);

// folder and a single name with one backslash between them, whether or not folder ends in one ("C:\" and
// "\\?\C:\" do).
std::wstring JoinName(const std::wstring& folder, const std::wstring& name);

// The folder that holds a full path's last name; a root keeps its backslash: "C:\", "\\?\C:\",
// "\\server\share\", "\\?\UNC\server\share\". Empty for a root itself or a bare name.
std::wstring ParentFolderOf(const std::wstring& path);

// A name that stays in the folder it is joined to: no separator, no drive or stream colon, not "." or "..".
bool IsSingleName(const std::wstring& name);

// Some name of the path ("\\" or "/" between names) ends in a dot or a space, "." and ".." aside: the system
// drops these as it reads the path, so that it would name another entry than the one written.
bool HasNameEndingInDotOrSpace(const std::wstring& path);

}  // namespace derovavuruv
