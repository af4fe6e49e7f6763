#include "app/portable/command_line.h"

#include "app/portable/unattended_options.h"

namespace derovavuruv {

bool CommandLineHasRunBin(const std::wstring& commandLine)
{
    const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
    for (size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i] == kRunBinSwitch)
            return true;
    return false;
}

}  // namespace derovavuruv
