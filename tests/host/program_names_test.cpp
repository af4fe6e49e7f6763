#include "worker/portable/program_names.h"

#include <gtest/gtest.h>

namespace {

using derovavuruv::ProgramNamesText;

TEST(ProgramNames, TheFirstThreeNamedTheRestCountedEachProgramOnce)
{
    struct Case {
        std::vector<std::wstring> names;
        std::wstring text;
    };
    const Case cases[] = {
        {{}, L""},
        {{L"helper.exe"}, L"helper.exe"},
        {{L"a.exe", L"b.exe", L"c.exe"}, L"a.exe, b.exe, c.exe"},
        {{L"a.exe", L"b.exe", L"c.exe", L"d.exe", L"e.exe"}, L"a.exe, b.exe, c.exe 외 2개"},
        // Two processes of one program, and a process whose name could not be read.
        {{L"a.exe", L"a.exe", L"", L"b.exe", L"c.exe", L"d.exe"}, L"a.exe, b.exe, c.exe 외 1개"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramNamesText(c.names), c.text);
}

}  // namespace
