/*
 * Writes handle values as switches on a command line and reads them back. Reading goes through
 * SplitCommandLine and passes over the program's own path at index 0, and a value that cannot be
 * accepted comes back as 0.
 */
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

std::wstring StarterSwitch(std::uintptr_t handleValue)
{
    return HandleSwitch(kStarterSwitch, handleValue);
}

std::uintptr_t StarterHandleValue(const std::wstring& commandLine)
{
    return HandleValueOf(commandLine, kStarterSwitch);
}

std::wstring HandleSwitch(const wchar_t* name, std::uintptr_t handleValue)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring hex;
    // Digits come from the low end and go in front, so 0x1A4 grows as 4, A4, 1A4; testing after
    // the body gives 0 its one digit.
    do {
        hex.insert(hex.begin(), digits[handleValue & 0xF]);
        handleValue >>= 4;
    } while (handleValue != 0);
    return L" " + std::wstring(name) + hex;
}

std::uintptr_t HandleValueOf(const std::wstring& commandLine, const wchar_t* name)
{
    const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
    const std::wstring prefix = name;
    std::uintptr_t found = 0;
    int seen = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (argument.compare(0, prefix.size(), prefix) != 0)
            continue;
        ++seen;
        const std::wstring hex = argument.substr(prefix.size());
        // Two digits a byte is the most the type holds, 16 in a 64-bit build, so the shift below
        // loses none.
        if (hex.empty() || hex.size() > 2 * sizeof(std::uintptr_t))
            return 0;
        std::uintptr_t value = 0;
        for (wchar_t c : hex) {
            unsigned digit;
            if (c >= L'0' && c <= L'9')
                digit = static_cast<unsigned>(c - L'0');
            else if (c >= L'A' && c <= L'F')
                digit = static_cast<unsigned>(c - L'A' + 10);
            else if (c >= L'a' && c <= L'f')
                digit = static_cast<unsigned>(c - L'a' + 10);
            else
                return 0;
            value = (value << 4) | digit;
        }
        found = value;
    }
    // A repeated switch gives 0 even when both values agree.
    return seen == 1 ? found : 0;
}

}  // namespace derovavuruv
