#include "app/portable/command_line.h"

namespace derovavuruv {

bool CommandLineHasRunBin(const std::wstring& commandLine)
{
    return commandLine.find(kRunBinSwitch) != std::wstring::npos;
}

}  // namespace derovavuruv
