#include "engine/portable/expandable_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using derovavuruv::ExpandedValue;

std::optional<std::wstring> Environment(const std::wstring& name)
{
    if (name == L"SystemDrive")
        return std::wstring(L"C:");
    if (name == L"ProgramFiles")
        return std::wstring(L"C:\\Program Files");
    if (name == L"Share")
        return std::wstring(L"\\\\server\\games");
    if (name == L"Sub")
        return std::wstring(L"Brisklane");
    if (name == L"OtherDrive")
        return std::wstring(L"D:\\Games");
    if (name == L"Percent")
        return std::wstring(L"50%");
    if (name == L"Verbatim")
        return std::wstring(L"\\\\?\\C:\\Games");
    return std::nullopt;
}

TEST(ExpandedValue, PutsInVariablesAndRefusesWhatWouldLeaveAPercentOrMoveTheRoot)
{
    struct Case {
        const wchar_t* text;
        std::optional<std::wstring> expected;
    };
    const std::optional<std::wstring> refused;
    const Case cases[] = {
        {L"%SystemDrive%\\Games\\Brisklane", L"C:\\Games\\Brisklane"},
        {L"%ProgramFiles%\\Brisklane", L"C:\\Program Files\\Brisklane"},
        {L"%Share%\\Brisklane", L"\\\\server\\games\\Brisklane"},
        {L"C:\\Games\\%Sub%\\Launcher", L"C:\\Games\\Brisklane\\Launcher"},
        {L"%SystemDrive%\\Games\\%Sub%", L"C:\\Games\\Brisklane"},
        // Names are looked up as written; the lookup decides about case.
        {L"%sub%", refused},
        // Relative values (GamePath) stay relative.
        {L"Game\\%Sub%", L"Game\\Brisklane"},
        // Without a reference the text is what was stored, a lone '%' nowhere.
        {L"C:\\Games\\Brisklane", L"C:\\Games\\Brisklane"},
        // Left unexpanded, or unmatched: a '%' would stay.
        {L"%Unset%\\Games", refused},
        {L"C:\\Games\\100%", refused},
        {L"C:\\Games\\%%\\x", refused},
        {L"C:\\%Percent%\\x", refused},
        // A later variable that brings a root or a colon, or a root made of two references.
        {L"C:\\Games\\%OtherDrive%", refused},
        {L"Game\\%OtherDrive%", refused},
        {L"C:\\Games\\%Share%", refused},
        {L"C:\\Games\\%Verbatim%", refused},
        {L"\\\\%Sub%\\games\\x", refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandedValue(c.text, &Environment), c.expected) << testing::PrintToString(std::wstring(c.text));
}

}  // namespace
