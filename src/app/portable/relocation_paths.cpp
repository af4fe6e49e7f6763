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

std::wstring CopyCommandLine(const std::wstring& copyPath)
{
    return L"\"" + copyPath + L"\" " + kRunBinSwitch;
}

}  // namespace derovavuruv
