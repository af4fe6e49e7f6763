#include "app/portable/relocation_paths.h"

#include "app/portable/command_line.h"
#include "platform/portable/path_text.h"

namespace derovavuruv {

std::wstring CopyPath(const std::wstring& privateFolder)
{
    return JoinPath(privateFolder, kCopyFileName);
}

std::wstring PrivateFolderName(const std::wstring& productKey, const unsigned char* random, std::size_t count)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring name = productKey + L"-";
    for (std::size_t i = 0; i < count; ++i) {
        name += kDigits[random[i] >> 4];
        name += kDigits[random[i] & 0xF];
    }
    return name;
}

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

std::wstring CopyCommandLine(const std::wstring& copyPath)
{
    return L"\"" + copyPath + L"\" " + kRunBinSwitch;
}

}  // namespace derovavuruv
