/*
 * Joins, cuts and compares Windows paths as plain text, without asking the system whether anything
 * exists. What depends on where a full path's names begin goes through RootOf, and what relates a
 * path to a folder goes through PrefixOfFolder, so a change to either rule reaches its callers
 * together. Letter case is left to the comparison the caller hands in. Arguments are not changed,
 * and a path that does not fit a question is answered with an empty result, 0 or false.
 */
#include "platform/portable/path_text.h"

#include <algorithm>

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

std::wstring JoinName(const std::wstring& folder, const std::wstring& name)
{
    // "C:\" and "x" give "C:\x", where JoinPath alone would double the backslash.
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return JoinPath(folder, name);
}

namespace {

struct Root {
    size_t end = std::wstring::npos;  // where the names begin, after the root's backslash; npos for none
    // Set for whatever is written as a share, even when its root is incomplete and end is npos, so
    // read it together with end.
    bool share = false;
};

// The root of a full path: "C:\", "\\?\C:\", "\\server\share\", "\\?\UNC\server\share\".
Root RootOf(const std::wstring& path)
{
    size_t at = 0;
    bool unc = false;
    // The longest prefix is tested first, since each one begins with the next: tried the other way
    // round, "\\?\C:\" would be read as a share on a server named "?".
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        at = 8;
        unc = true;
    } else if (path.compare(0, 4, L"\\\\?\\") == 0) {
        at = 4;
    } else if (path.compare(0, 2, L"\\\\") == 0) {
        at = 2;
        unc = true;
    }
    if (unc) {
        const size_t server = path.find(L'\\', at);
        const size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
        // In "\\server\share\x" the backslashes after the server and the share are at 8 and 14, so
        // the names begin at 15. Without the one after the share there is no root.
        return {share == std::wstring::npos ? share : share + 1, true};
    }
    // "C:\x" gives 3 and "\\?\C:\x" gives 7; "C:x" has no root.
    if (path.size() >= at + 3 && path[at + 1] == L':' && path[at + 2] == L'\\')
        return {at + 3, false};
    return {};
}

// Where the names of a full path begin, after its root; npos when the path has no root.
size_t RootEnd(const std::wstring& path)
{
    return RootOf(path).end;
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The length of folder with one backslash after it, when path begins so; 0 otherwise.
size_t PrefixOfFolder(const std::wstring& path, const std::wstring& folder, PathTextEquals equals)
{
    if (folder.empty())
        return 0;
    const size_t length = folder.size() + (folder.back() == L'\\' ? 0 : 1);
    // The size test comes first and keeps the index in range. For "C:\Games" the length is 9, and
    // the character at 8 must be a backslash, which keeps "C:\GamesOld" out.
    if (path.size() < length || path[length - 1] != L'\\' || !equals(path.substr(0, folder.size()), folder))
        return 0;
    return length;
}

}  // namespace

size_t RootLength(const std::wstring& path)
{
    const size_t root = RootEnd(path);
    return root == std::wstring::npos ? 0 : root;
}

bool HasDriveRoot(const std::wstring& path)
{
    const Root root = RootOf(path);
    return root.end != std::wstring::npos && !root.share;
}

std::wstring WithoutTrailingSeparators(const std::wstring& path)
{
    // At least one character is kept, so "\\\" becomes "\"; an empty path never enters the loop.
    const size_t keep = std::max<size_t>(RootLength(path), 1);
    size_t end = path.size();
    while (end > keep && IsSeparator(path[end - 1]))
        --end;
    return path.substr(0, end);
}

std::wstring LastNameOf(const std::wstring& path)
{
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

bool LiesBelow(const std::wstring& path, const std::wstring& folder, PathTextEquals equals)
{
    const size_t prefix = PrefixOfFolder(path, folder, equals);
    // "C:\Games\" does not lie below "C:\Games": nothing follows the prefix.
    return prefix != 0 && path.size() > prefix;
}

bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder, PathTextEquals equals)
{
    return (path.size() == folder.size() && !folder.empty() && equals(path, folder)) || LiesBelow(path, folder, equals);
}

std::vector<std::wstring> NamesBelow(const std::wstring& path, const std::wstring& folder, PathTextEquals equals)
{
    std::vector<std::wstring> names;
    if (!LiesBelow(path, folder, equals))
        return names;
    // With "C:\Games\a\\b" below "C:\Games", at goes 9, 11, 12: "a", an empty piece that is
    // skipped, then "b". After the last name at passes the size and the loop ends.
    for (size_t at = PrefixOfFolder(path, folder, equals); at <= path.size();) {
        const size_t stop = std::min(path.find(L'\\', at), path.size());
        if (stop > at)
            names.push_back(path.substr(at, stop - at));
        at = stop + 1;
    }
    return names;
}

std::wstring ParentFolderOf(const std::wstring& path)
{
    const size_t root = RootEnd(path);
    if (root == std::wstring::npos || root >= path.size())
        return std::wstring();
    // One backslash at the end is stepped over, so "C:\Games\x\" gives "C:\Games" just as
    // "C:\Games\x" does.
    const size_t slash = path.rfind(L'\\', path.size() - (path.back() == L'\\' ? 2 : 1));
    if (slash == std::wstring::npos || slash < root - 1)
        return std::wstring();
    // For "C:\x" the backslash found is the root's own and stays: "C:\", not "C:".
    return slash + 1 == root ? path.substr(0, root) : path.substr(0, slash);
}

bool IsSingleName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos;
}

bool HasNameEndingInDotOrSpace(const std::wstring& path)
{
    size_t begin = 0;
    while (begin <= path.size()) {
        const size_t end = std::min(path.find_first_of(L"\\/", begin), path.size());
        const std::wstring name = path.substr(begin, end - begin);
        // Only "." and ".." themselves are exempt: a name of three dots counts, as does "a." in
        // "C:\a.\b".
        if (!name.empty() && name != L"." && name != L".." && (name.back() == L'.' || name.back() == L' '))
            return true;
        begin = end + 1;
    }
    return false;
}

}  // namespace derovavuruv
