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
    if (name.empty() || !equals(JoinName(realPlace, name), folder))
        return std::wstring();
    const std::wstring prefix = productKey + L"-";
    const bool ours = name.size() > prefix.size() && equals(name.substr(0, prefix.size()), prefix);
    return ours ? folder : std::wstring();
}

}  // namespace derovavuruv
