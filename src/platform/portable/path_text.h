// Path text rules of the engine, free of Windows. Paths are joined, never normalised: what the install
// record holds is used as it is, doubled separators included.
#pragma once

#include <string>
#include <vector>

namespace derovavuruv {

// How two path texts are compared: ordinally ignoring case, as the file system does (SamePathText in
// real_path.h), which takes the system's case table; portable rules are handed it.
using PathTextEquals = bool (*)(const std::wstring& a, const std::wstring& b);

// first, one backslash, second: nothing trimmed, so a trailing backslash on first doubles and empty parts
// leave a bare separator.
std::wstring JoinPath(const std::wstring& first, const std::wstring& second);

// folder and a single name with one backslash between them, whether or not folder ends in one ("C:\" and
// "\\?\C:\" do).
std::wstring JoinName(const std::wstring& folder, const std::wstring& name);

// The length of a full path's root, backslash included: "C:\", "\\?\C:\", "\\server\share\",
// "\\?\UNC\server\share\". 0 when the path has none.
size_t RootLength(const std::wstring& path);

// The path begins with a drive's root, "C:\" or "\\?\C:\": not a share's. A volume named by its GUID
// ("\\?\Volume{...}\") has no root by these rules, so it has no drive's root either.
bool HasDriveRoot(const std::wstring& path);

// The path without the separators ("\" or "/") at its end; a root keeps its own, and a path of separators alone
// keeps its first (the current drive's root).
std::wstring WithoutTrailingSeparators(const std::wstring& path);

// The text after the last backslash: a full path's last name. Empty when there is no backslash.
std::wstring LastNameOf(const std::wstring& path);

// path lies below folder (not at it): it begins with folder and a backslash (one ending folder counts).
bool LiesBelow(const std::wstring& path, const std::wstring& folder, PathTextEquals equals);

// path is folder itself or lies below it.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder, PathTextEquals equals);

// The names that lead from folder down to path, doubled backslashes skipped; none when path does not lie below.
std::vector<std::wstring> NamesBelow(const std::wstring& path, const std::wstring& folder, PathTextEquals equals);

// The folder that holds a full path's last name; a root keeps its backslash: "C:\", "\\?\C:\",
// "\\server\share\", "\\?\UNC\server\share\". Empty for a root itself or a bare name.
std::wstring ParentFolderOf(const std::wstring& path);

// A name that stays in the folder it is joined to: no separator, no drive or stream colon, not "." or "..".
bool IsSingleName(const std::wstring& name);

// Some name of the path ("\\" or "/" between names) ends in a dot or a space, "." and ".." aside: the system
// drops these as it reads the path, so that it would name another entry than the one written.
bool HasNameEndingInDotOrSpace(const std::wstring& path);

}  // namespace derovavuruv
