#include "app/portable/command_line.h"
#include "engine/portable/product_key.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::wstring commandLine;
    bool runMode;
};

TEST(CommandLine, RunBinIsAnArgumentOfItsOwnComparedAsAWhole)
{
    const Case cases[] = {
        {L"\"C:\\Games\\Brisklane\\DeRovavuruv.exe\"", false},
        {L"\"C:\\Temp\\" + std::wstring(derovavuruv::kProductKey) + L"\\~un.bin\" -runbin", true},
        {L"\"C:\\Temp\\copy\\~un.bin\" -runbin /S /WAIT \"/LOG=C:\\Logs\\a b.log\"", true},
        {L"app.exe /S -runbin", true},
        {L"app.exe \"-runbin\"", true},                       // quotes only group: still the switch
        {L"-runbin", false},                                  // the program's own name, no argument
        {L"app.exe /LOG=C:\\uninstall-runbin.log", false},    // inside another argument
        {L"app.exe \"/LOG=C:\\x -runbin.log\"", false},       // inside a quoted argument
        {L"app.exe /x-runbinary", false},
        {L"\"C:\\my -runbin folder\\app.exe\"", false},       // inside the executable's own path
        {L"C:\\my-runbin-folder\\app.exe /S", false},
        {L"app.exe -runbin2", false},
        {L"app.exe -RUNBIN", false},                          // capitals do not match
        {L"app.exe -RunBin", false},
        {L"app.exe -run bin", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derovavuruv::CommandLineHasRunBin(c.commandLine), c.runMode)
            << "command line: [" << testing::PrintToString(c.commandLine) << "]";
}

}  // namespace
