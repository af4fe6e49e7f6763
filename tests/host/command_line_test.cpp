#include "app/portable/command_line.h"
#include "engine/portable/product_key.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::wstring commandLine;
    bool runMode;
};

TEST(CommandLine, RunBinIsAPlainCaseSensitiveSubstring)
{
    const Case cases[] = {
        {L"\"C:\\Games\\Brisklane\\DeRovavuruv.exe\"", false},
        {L"\"C:\\Temp\\" + std::wstring(derovavuruv::kProductKey) + L"\\~un.bin\" -runbin", true},
        {L"-runbin", true},
        {L"app.exe /x-runbinary", true},                // inside another argument
        {L"\"C:\\my-runbin-folder\\app.exe\"", true},   // inside the executable's own path
        {L"app.exe -RUNBIN", false},                    // capitals do not match
        {L"app.exe -RunBin", false},
        {L"app.exe -run bin", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derovavuruv::CommandLineHasRunBin(c.commandLine), c.runMode) << "command line: [" << testing::PrintToString(c.commandLine) << "]";
}

}  // namespace
