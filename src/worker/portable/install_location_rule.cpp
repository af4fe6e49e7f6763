#include "worker/portable/install_location_rule.h"

#include <cwctype>

namespace derovavuruv {
namespace {

bool IsLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Number of characters of the root: "c:\" gives 3, "\\server\share\" gives up to and with the share's
// backslash; 0 when the path is not fully qualified in one of those two forms.
size_t RootLength(const std::wstring& path)
{
    if (path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\')
        return 3;
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        // Device and verbatim paths (\\?\, \\.\) are no share: they can name anything, a whole volume included.
        if (path.size() >= 3 && (path[2] == L'?' || path[2] == L'.'))
            return 0;
        const size_t serverEnd = path.find(L'\\', 2);
        if (serverEnd == std::wstring::npos || serverEnd == 2)
            return 0;
        const size_t shareEnd = path.find(L'\\', serverEnd + 1);
        // A share without a folder below it is a root.
        if (shareEnd == std::wstring::npos || shareEnd == serverEnd + 1)
            return 0;
        return shareEnd + 1;
    }
    return 0;
}

bool IsSameOrAncestor(const std::wstring& folder, const std::wstring& other)
{
    if (other.size() < folder.size() || other.compare(0, folder.size(), folder) != 0)
        return false;
    return other.size() == folder.size() || other[folder.size()] == L'\\';
}

}  // namespace

std::wstring ComparablePath(const std::wstring& path)
{
    std::wstring result = path;
    while (result.size() > 1 && result.back() == L'\\')
        result.pop_back();
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return result;
}

bool IsRemovableInstallFolder(const std::wstring& fullPath, const std::vector<std::wstring>& knownFolders)
{
    const size_t root = RootLength(fullPath);
    if (root == 0)
        return false;
    const std::wstring folder = ComparablePath(fullPath);
    // Nothing but the root (or the share) left once trailing separators are gone.
    if (folder.size() + 1 <= root)
        return false;
    // Dot segments would make the folder another one than it reads; the system resolves them, we refuse them.
    const std::wstring segmented = folder + L"\\";
    if (segmented.find(L"\\..\\") != std::wstring::npos || segmented.find(L"\\.\\") != std::wstring::npos)
        return false;
    for (const std::wstring& known : knownFolders) {
        if (known.empty())
            continue;
        if (IsSameOrAncestor(folder, ComparablePath(known)))
            return false;
    }
    return true;
}

}  // namespace derovavuruv
