#include "app/portable/relocation_paths.h"

#include "app/portable/command_line.h"

namespace derovavuruv {

std::wstring PrivateFolderPath(const std::wstring& tempPath, const std::wstring& productKey)
{
    return tempPath + L"\\" + productKey;
}

std::wstring CopyPath(const std::wstring& privateFolder)
{
    return privateFolder + L"\\" + kCopyFileName;
}

std::wstring JoinRealPath(const std::wstring& realFolder, const std::wstring& name)
{
    if (!realFolder.empty() && realFolder.back() == L'\\')
        return realFolder + name;
    return realFolder + L"\\" + name;
}

std::wstring SiblingFolder(const std::wstring& privateFolder, const std::wstring& suffix)
{
    return privateFolder + L"-" + suffix;
}

std::wstring FolderOfPrivateCopy(const std::wstring& imageRealPath, const std::wstring& realPrivateFolder,
                                 bool (*equals)(const std::wstring&, const std::wstring&))
{
    const size_t slash = imageRealPath.rfind(L'\\');
    if (slash == std::wstring::npos || !equals(imageRealPath.substr(slash + 1), kCopyFileName))
        return std::wstring();
    const std::wstring folder = imageRealPath.substr(0, slash);
    if (equals(folder, realPrivateFolder))
        return folder;
    const size_t length = realPrivateFolder.size();
    const bool sibling = folder.size() > length + 1 && equals(folder.substr(0, length), realPrivateFolder)
        && folder[length] == L'-' && folder.find(L'\\', length) == std::wstring::npos;
    return sibling ? folder : std::wstring();
}

std::wstring CopyCommandLine(const std::wstring& copyPath)
{
    return L"\"" + copyPath + L"\" " + kRunBinSwitch;
}

}  // namespace derovavuruv
