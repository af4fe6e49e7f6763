/*
 * Checks the command line of an unattended uninstall from three sides: the switches found in a
 * whole line, the splitting into arguments, and a round trip that writes options out as switches
 * and parses them back. Lines start with the program's path, as a process receives them. The tests
 * share no state and start no process.
 */
#include "app/portable/unattended_options.h"

#include <gtest/gtest.h>

namespace {

using derovavuruv::ParseUnattendedOptions;
using derovavuruv::SplitCommandLine;
using derovavuruv::UnattendedOptions;

TEST(UnattendedOptions, SwitchesAreSeparateArgumentsInAnyCase)
{
    struct Case {
        const wchar_t* commandLine;
        bool silent;
        bool wait;
        const wchar_t* logPath;
    };
    const Case cases[] = {
        {L"\"C:\\Games\\Brisklane\\Uninstall.exe\"", false, false, L""},
        {L"\"C:\\Games\\Brisklane\\Uninstall.exe\" /S", true, false, L""},
        {L"Uninstall.exe /s /wait", true, true, L""},
        {L"Uninstall.exe /Wait", false, true, L""},
        {L"Uninstall.exe /LOG=C:\\logs\\u.log", false, false, L"C:\\logs\\u.log"},
        {L"Uninstall.exe /log=\"C:\\my logs\\u.log\" /S", true, false, L"C:\\my logs\\u.log"},
        {L"Uninstall.exe \"/LOG=C:\\my logs\\u.log\"", false, false, L"C:\\my logs\\u.log"},
        {L"\"C:\\temp\\x\\~un.bin\" -runbin /S \"/LOG=C:\\a b\\c.log\"", true, false, L"C:\\a b\\c.log"},
        {L"Uninstall.exe /SILENT /Sx -S S /WAITING /LOG= /LOGS=x", false, false, L""},  // none of these
        {L"\"C:\\Games\\/S\\Uninstall.exe\" x/S", false, false, L""},                   // not a separate argument
    };
    for (const Case& c : cases) {
        const UnattendedOptions options = ParseUnattendedOptions(c.commandLine);
        EXPECT_EQ(options.silent, c.silent) << testing::PrintToString(std::wstring(c.commandLine));
        EXPECT_EQ(options.wait, c.wait) << testing::PrintToString(std::wstring(c.commandLine));
        EXPECT_EQ(options.logPath, c.logPath) << testing::PrintToString(std::wstring(c.commandLine));
        // Either switch is enough: /S alone makes this true while wait stays false.
        EXPECT_EQ(options.FirstProcessWaits(), c.silent || c.wait);
    }
}

TEST(UnattendedOptions, ArgumentsSplitAsTheSystemSplitsThem)
{
    // Before a quote, two backslashes become one and the quote still opens a quoted part, whereas
    // a single backslash makes the quote literal.
    EXPECT_EQ(SplitCommandLine(L"\"C:\\a b\\p.exe\" one \"two three\" four\\\\\"five six\" \\\"seven"),
              (std::vector<std::wstring>{L"C:\\a b\\p.exe", L"one", L"two three", L"four\\five six", L"\"seven"}));
    EXPECT_EQ(SplitCommandLine(L"C:\\p.exe  \t a\\b\\ \"c\\\\\" \"\""),
              (std::vector<std::wstring>{L"C:\\p.exe", L"a\\b\\", L"c\\", L""}));
}

TEST(UnattendedOptions, TheCopyGetsTheSameSwitchesBack)
{
    EXPECT_EQ(derovavuruv::UnattendedSwitches(UnattendedOptions()), L"");
    // The path ending in a backslash is the delicate one: put in quotes undoubled, that backslash
    // would swallow the closing quote.
    for (const wchar_t* logPath :
         {L"", L"C:\\logs\\u.log", L"C:\\my logs\\u.log", L"C:\\odd\\", L"\\\\server\\share\\u.log"}) {
        for (bool silent : {false, true}) {
            for (bool wait : {false, true}) {
                UnattendedOptions options;
                options.silent = silent;
                options.wait = wait;
                options.logPath = logPath;
                // No blank is added after -runbin, so the switches must bring their own leading
                // one.
                const std::wstring commandLine
                    = L"\"C:\\temp\\{x}\\~un.bin\" -runbin" + derovavuruv::UnattendedSwitches(options);
                const UnattendedOptions back = ParseUnattendedOptions(commandLine);
                EXPECT_EQ(back.silent, silent) << testing::PrintToString(commandLine);
                EXPECT_EQ(back.wait, wait) << testing::PrintToString(commandLine);
                EXPECT_EQ(back.logPath, logPath) << testing::PrintToString(commandLine);
            }
        }
    }
}

}  // namespace
