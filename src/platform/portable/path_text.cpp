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
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return JoinPath(folder, name);
}

namespace {

// Where the names of a full path begin, after its root: "C:\", "\\?\C:\", "\\server\share\",
// "\\?\UNC\server\share\". npos when the path has no such root or nothing after it.
size_t RootLength(const std::wstring& path)
{
    size_t at = 0;
    bool unc = false;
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
        return share == std::wstring::npos ? share : share + 1;
    }
    return path.size() >= at + 3 && path[at + 1] == L':' && path[at + 2] == L'\\' ? at + 3 : std::wstring::npos;
}

}  // namespace

std::wstring ParentFolderOf(const std::wstring& path)
{
    const size_t root = RootLength(path);
    if (root == std::wstring::npos || root >= path.size())
        return std::wstring();
    const size_t slash = path.rfind(L'\\', path.size() - (path.back() == L'\\' ? 2 : 1));
    if (slash == std::wstring::npos || slash < root - 1)
        return std::wstring();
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
        if (!name.empty() && name != L"." && name != L".." && (name.back() == L'.' || name.back() == L' '))
            return true;
        begin = end + 1;
    }
    return false;
}

}  // namespace derovavuruv
