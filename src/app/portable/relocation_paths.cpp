/*
 * Builds the names and the command line for the relocated copy by joining text, without looking at
 * the disk.
 */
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
        // High half first: the byte 0x0A gives "0a", so the name's length depends only on count.
        name += kDigits[random[i] >> 4];
        name += kDigits[random[i] & 0xF];
    }
    return name;
}

std::wstring CopyCommandLine(const std::wstring& copyPath)
{
    return L"\"" + copyPath + L"\" " + kRunBinSwitch;
}

}  // namespace derovavuruv
