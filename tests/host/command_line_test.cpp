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
        {L"app.exe \"-runbin\"", true},                     // quotes only group: still the switch
        {L"-runbin", false},                                // the program's own name, no argument
        {L"app.exe /LOG=C:\\uninstall-runbin.log", false},  // inside another argument
        {L"app.exe \"/LOG=C:\\x -runbin.log\"", false},     // inside a quoted argument
        {L"app.exe /x-runbinary", false},
        {L"\"C:\\my -runbin folder\\app.exe\"", false},  // inside the executable's own path
        {L"C:\\my-runbin-folder\\app.exe /S", false},
        {L"app.exe -runbin2", false},
        {L"app.exe -RUNBIN", false},  // capitals do not match
        {L"app.exe -RunBin", false},
        {L"app.exe -run bin", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derovavuruv::CommandLineHasRunBin(c.commandLine), c.runMode)
            << "command line: [" << testing::PrintToString(c.commandLine) << "]";
}

TEST(CommandLine, TheStarterHandleIsOneWellFormedArgumentAndComesBackAsItWasWritten)
{
    for (std::uintptr_t value : {std::uintptr_t{0x4}, std::uintptr_t{0x1A4}, std::uintptr_t{0xFFFFFFFF}})
        EXPECT_EQ(
            derovavuruv::StarterHandleValue(L"\"C:\\t\\~un.bin\" -runbin" + derovavuruv::StarterSwitch(value) + L" /S"),
            value);

    struct Given {
        std::wstring commandLine;
        std::uintptr_t value;
    };
    const Given cases[] = {
        {L"app.exe -runbin -starter:1a4", 0x1A4},
        {L"app.exe -runbin", 0},  // started directly: no identity
        {L"app.exe -runbin -starter:", 0},
        {L"app.exe -runbin -starter:0", 0},
        {L"app.exe -runbin -starter:12G4", 0},
        {L"app.exe -runbin -starter:-4", 0},
        {L"app.exe -runbin -starter:11112222333344445", 0},  // more digits than any handle holds
        {L"app.exe -runbin -starter:4 -starter:8", 0},       // two: neither counts
        {L"app.exe -runbin -STARTER:4", 0},
        {L"app.exe \"/LOG=C:\\x -starter:4.log\"", 0},  // inside another argument
        {L"\"C:\\a -starter:4\\app.exe\" -runbin", 0},  // inside the program's own path
    };
    for (const Given& c : cases)
        EXPECT_EQ(derovavuruv::StarterHandleValue(c.commandLine), c.value) << testing::PrintToString(c.commandLine);
}

// The channel's two handles travel beside the starter, each read on its own switch: one switch's value never
// stands for another's.
TEST(CommandLine, TheChannelHandlesAreReadEachFromItsOwnSwitch)
{
    const std::wstring line = L"\"C:\\t\\~un.bin\" -runbin" + derovavuruv::StarterSwitch(0x10)
        + derovavuruv::HandleSwitch(derovavuruv::kToldSwitch, 0x2C)
        + derovavuruv::HandleSwitch(derovavuruv::kCodeSwitch, 0x30) + L" /S";
    EXPECT_EQ(derovavuruv::StarterHandleValue(line), 0x10u);
    EXPECT_EQ(derovavuruv::HandleValueOf(line, derovavuruv::kToldSwitch), 0x2Cu);
    EXPECT_EQ(derovavuruv::HandleValueOf(line, derovavuruv::kCodeSwitch), 0x30u);
    EXPECT_EQ(derovavuruv::HandleValueOf(L"app.exe -runbin -starter:10", derovavuruv::kToldSwitch), 0u);
    EXPECT_EQ(derovavuruv::HandleValueOf(L"app.exe -runbin -told:4 -told:8 -code:c", derovavuruv::kToldSwitch), 0u);
}

}  // namespace
