/*
 * Recognises the uninstaller's private copy and its folder by name alone, with case handled by the
 * caller's equals. An empty result from FolderOfPrivateCopy means the image is no such copy.
 */
#include "engine/portable/private_copy_rule.h"

#include "platform/portable/path_text.h"

namespace derovavuruv {

std::wstring FolderOfPrivateCopy(const std::wstring& imageRealPath, const std::wstring& realPlace,
                                 const std::wstring& productKey,
                                 bool (*equals)(const std::wstring&, const std::wstring&))
{
    const size_t slash = imageRealPath.rfind(L'\\');
    if (slash == std::wstring::npos || !equals(LastNameOf(imageRealPath), kCopyFileName))
        return std::wstring();
    const std::wstring folder = imageRealPath.substr(0, slash);
    const std::wstring name = LastNameOf(folder);
    // Rebuilding the path from realPlace and the last name, then comparing it whole, refuses a
    // folder nested any deeper.
    if (name.empty() || !equals(JoinName(realPlace, name), folder))
        return std::wstring();
    const std::wstring prefix = productKey + L"-";
    // The strict size test refuses a bare key and dash with nothing after them.
    const bool ours = name.size() > prefix.size() && equals(name.substr(0, prefix.size()), prefix);
    return ours ? folder : std::wstring();
}

bool IsPrivateFolderName(const std::wstring& name, const std::wstring& productKey,
                         bool (*equals)(const std::wstring&, const std::wstring&))
{
    constexpr size_t kDigits = 32;
    const size_t keyLength = productKey.size();
    // The length is tested first, which keeps name[keyLength] in range; a 38-character key needs a
    // name of 71.
    if (name.size() != keyLength + 1 + kDigits || !equals(name.substr(0, keyLength), productKey)
        || name[keyLength] != L'-')
        return false;
    return name.find_first_not_of(L"0123456789abcdef", keyLength + 1) == std::wstring::npos;
}

}  // namespace derovavuruv
