/*
 * Checks how the install record is read from the real registry and how the launcher and game paths
 * are joined from it. The fixture empties the record's key in both registry views around each
 * test; a test then writes values, loads them through LoadInstallRecord or ReadRegValue and
 * compares. kFullRecord serves both sides, giving the text to write and the member it must arrive
 * in. Values put in the 64-bit view act as decoys that must not show up in a result.
 */
#include "engine/install_record.h"
#include "engine/portable/product_key.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::CInstallRecord;
using derovavuruv::GetGameExePath;
using derovavuruv::GetLauncherExePath;
using derovavuruv::LoadInstallRecord;
using derovavuruv::ReadRegValue;

const std::wstring kInstallRecordKeyPath = derovavuruv::UninstallKeyPath(derovavuruv::kProductKey);

// The installer is 32-bit: its record lives in the 32-bit view. A decoy in the 64-bit view must never be read.
class InstallRecordTest : public testing::Test {
protected:
    // Cleared before as well as after, since a run that was cut short never reaches TearDown and
    // its values would leak into this one.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        DeleteKeyTree(HKEY_LOCAL_MACHINE, kInstallRecordKeyPath, KEY_WOW64_32KEY);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, kInstallRecordKeyPath, KEY_WOW64_64KEY);
    }
    // Writes plain REG_SZ text, to the 32-bit view unless told otherwise. A failed ASSERT here
    // marks the test as failed but returns only from Put, so the test body goes on.
    static void Put(const wchar_t* name, const std::wstring& text, REGSAM view = KEY_WOW64_32KEY)
    {
        ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, kInstallRecordKeyPath, view, name, text));
    }
};

// Ties a registry value's name to the record member it fills. The member pointer lets one loop
// check all fields, as in (*record).*field.member.
struct FieldValue {
    std::wstring CInstallRecord::*member;
    const wchar_t* name;
    const wchar_t* text;
};

// No two rows share a text, so a value loaded into the wrong member is noticed. LauncherPath is a
// full path with a trailing backslash while GamePath is relative to InstallLocation; the join
// checks depend on both.
const FieldValue kFullRecord[] = {
    {&CInstallRecord::DisplayName, L"DisplayName", L"\uBE0C\uB9AC\uC2A4\uD06C\uB808\uC778"},
    {&CInstallRecord::DisplayIcon, L"DisplayIcon", L"C:\\Games\\Brisklane\\Launcher.exe,0"},
    {&CInstallRecord::DisplayVersion, L"DisplayVersion", L"1.4.2"},
    {&CInstallRecord::InstallLocation, L"InstallLocation", L"C:\\Games\\Brisklane"},
    {&CInstallRecord::InstallDate, L"InstallDate", L"20261215"},
    {&CInstallRecord::LinkName, L"LinkName", L"Brisklane"},
    {&CInstallRecord::Publisher, L"Publisher", L"Brisk Works"},
    {&CInstallRecord::UninstallString, L"UninstallString", L"\"C:\\Games\\Brisklane\\DeRovavuruv.exe\""},
    {&CInstallRecord::LauncherName, L"LauncherName", L"Brisklane Launcher"},
    {&CInstallRecord::LauncherPath, L"LauncherPath", L"C:\\Games\\Brisklane\\Launcher\\"},
    {&CInstallRecord::LauncherRun, L"LauncherRun", L"Launcher.exe"},
    {&CInstallRecord::GamePath, L"GamePath", L"Game\\Bin"},
    {&CInstallRecord::GameRun, L"GameRun", L"Play.exe"},
    {&CInstallRecord::ModifyPath, L"ModifyPath", L"\"C:\\Games\\Brisklane\\Setup.exe\" /modify"},
};

TEST_F(InstallRecordTest, CompleteRecordFillsEveryFieldFromThe32BitView)
{
    for (const FieldValue& field : kFullRecord) {
        Put(field.name, field.text);
        // The same name in the other view with another text: reading the wrong view gives a wrong
        // value here, not merely an empty one.
        Put(field.name, L"64-bit decoy", KEY_WOW64_64KEY);
    }

    const std::unique_ptr<CInstallRecord> record = LoadInstallRecord();
    ASSERT_TRUE(record);
    for (const FieldValue& field : kFullRecord)
        EXPECT_EQ((*record).*field.member, field.text) << testing::PrintToString(std::wstring(field.name));

    // The folder value ends in a backslash: the join keeps it and adds its own.
    EXPECT_EQ(GetLauncherExePath(*record), L"C:\\Games\\Brisklane\\Launcher\\\\Launcher.exe");
    // Three parts joined by backslashes: InstallLocation, then GamePath "Game\Bin", then GameRun
    // "Play.exe".
    EXPECT_EQ(GetGameExePath(*record), L"C:\\Games\\Brisklane\\Game\\Bin\\Play.exe");
}

TEST_F(InstallRecordTest, MissingKeyGivesAnEmptyRecordEvenWhenThe64BitViewHasOne)
{
    for (const FieldValue& field : kFullRecord)
        Put(field.name, field.text, KEY_WOW64_64KEY);

    const std::unique_ptr<CInstallRecord> record = LoadInstallRecord();
    // A missing key still gives a record object, with empty fields; a null pointer is not the sign
    // of a missing install.
    ASSERT_TRUE(record);
    for (const FieldValue& field : kFullRecord)
        EXPECT_TRUE(((*record).*field.member).empty()) << testing::PrintToString(std::wstring(field.name));
    // Joining empty parts leaves just the separators, one for the launcher's two parts and two for
    // the game's three. A path that is not empty therefore does not prove that a record was found.
    EXPECT_EQ(GetLauncherExePath(*record), L"\\");
    EXPECT_EQ(GetGameExePath(*record), L"\\\\");
}

TEST_F(InstallRecordTest, HalfRecordLoadsEverythingElse)
{
    for (const wchar_t* missing : {L"InstallLocation", L"LinkName"}) {
        // Without this, the second round would still find the LinkName written in the first and
        // nothing would be missing.
        Clear();
        for (const FieldValue& field : kFullRecord) {
            // The std::wstring makes this compare text; two wchar_t pointers would be compared by
            // address.
            if (std::wstring(field.name) != missing)
                Put(field.name, field.text);
        }
        const std::unique_ptr<CInstallRecord> record = LoadInstallRecord();
        ASSERT_TRUE(record);
        for (const FieldValue& field : kFullRecord) {
            const std::wstring expected = std::wstring(field.name) == missing ? std::wstring() : field.text;
            EXPECT_EQ((*record).*field.member, expected)
                << "without " << testing::PrintToString(std::wstring(missing)) << ", field "
                << testing::PrintToString(std::wstring(field.name));
        }
    }
}

// Installers write folders as expandable values ("%SystemDrive%\..."): they are judged as expanded here. One
// value that cannot be expanded soundly leaves no usable record, whichever it is: an empty LauncherPath alone
// would let the launcher's running go unseen.
TEST_F(InstallRecordTest, ExpandableValuesAreExpandedAndARefusedOneLeavesNoRecord)
{
    wchar_t systemDrive[8] = {};
    // On success the call returns the length without the terminator, so 2 means a drive such as
    // "C:".
    ASSERT_EQ(::GetEnvironmentVariableW(L"SystemDrive", systemDrive, 8), 2u);
    auto putExpandable = [](const wchar_t* name, const std::wstring& text) {
        ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, kInstallRecordKeyPath, KEY_WOW64_32KEY, name, text, REG_EXPAND_SZ));
    };
    for (const FieldValue& field : kFullRecord)
        Put(field.name, field.text);
    // Written over the plain values of the same name, changing their type to REG_EXPAND_SZ; the
    // other fields stay REG_SZ.
    putExpandable(L"InstallLocation", L"%SystemDrive%\\Games\\Brisklane");
    putExpandable(L"LauncherPath", L"%SystemDrive%\\Games\\Brisklane\\Launcher");

    std::unique_ptr<CInstallRecord> record = LoadInstallRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->InstallLocation, std::wstring(systemDrive) + L"\\Games\\Brisklane");
    EXPECT_EQ(record->LauncherPath, std::wstring(systemDrive) + L"\\Games\\Brisklane\\Launcher");
    EXPECT_EQ(GetGameExePath(*record), std::wstring(systemDrive) + L"\\Games\\Brisklane\\Game\\Bin\\Play.exe");
    EXPECT_EQ(record->LinkName, L"Brisklane");

    // Passing null removes the variable. Windows leaves the name of an unset variable in the text
    // as it is, so the expansion would yield "%DerovavuruvTestUnset%\Launcher", which is no usable
    // folder.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"DerovavuruvTestUnset", nullptr));
    putExpandable(L"LauncherPath", L"%DerovavuruvTestUnset%\\Launcher");
    record = LoadInstallRecord();
    ASSERT_TRUE(record);
    // The bad value is LauncherPath, yet InstallLocation is checked: its own text still expands
    // well, so it can only be empty because the whole record was dropped.
    EXPECT_TRUE(record->InstallLocation.empty()) << testing::PrintToString(record->InstallLocation);
}

// The conversion rules are tested on the host; here the real registry calls feed them: buffer sizes, the
// second read, data of odd lengths.
TEST_F(InstallRecordTest, ReadRegValueConvertsWhatTheRegistryReallyHolds)
{
    const std::wstring key = kInstallRecordKeyPath;
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::vector<std::uint8_t> data;
        const wchar_t* expected;
    };
    // Lays text out as the registry stores it, two bytes per character with the low byte first:
    // "a" becomes 61 00. Leaving out the terminator is allowed on purpose, because registry
    // strings need not end in one.
    auto utf16 = [](const std::wstring& text, bool withNul) {
        std::vector<std::uint8_t> bytes;
        for (wchar_t ch : text) {
            bytes.push_back(static_cast<std::uint8_t>(ch & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(ch >> 8));
        }
        if (withNul)
            bytes.insert(bytes.end(), {0, 0});
        return bytes;
    };
    // Builds "first", NUL, "second", NUL and the closing NUL of the list; only the first string is
    // expected back.
    std::vector<std::uint8_t> multi = utf16(L"first", true);
    const std::vector<std::uint8_t> second = utf16(L"second", true);
    multi.insert(multi.end(), second.begin(), second.end());
    multi.insert(multi.end(), {0, 0});
    // Five bytes, 61 00 62 00 63: the last character lacks its high byte, which is taken as zero,
    // so the result is "abc".
    std::vector<std::uint8_t> odd = utf16(L"ab", false);
    odd.push_back('c');
    // Expandable values take this process's own environment; a long value outgrows a first guess of its size.
    const std::wstring longFolder = L"C:\\" + std::wstring(300, L'x');
    ASSERT_TRUE(::SetEnvironmentVariableW(L"DerovavuruvTestGames", L"D:\\Games"));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"DerovavuruvTestLong", longFolder.c_str()));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"DerovavuruvTestUnset", nullptr));
    // 303 characters of folder plus 5 make 308, more than MAX_PATH. The table below keeps only a
    // pointer to this text, so it must be a named variable that outlives the table.
    const std::wstring longExpanded = longFolder + L"\\Play";

    // Numbers are stored low byte first: 2C 01 is 0x012C, or 300, with the missing upper bytes
    // taken as zero, and four FF bytes read as a signed number give -1. Eight bytes under
    // REG_DWORD are not cut down but give the default, as do an empty string, empty binary data
    // and the types REG_QWORD and REG_NONE. ExpandMovesRoot would become "C:\Games\D:\Games", with
    // a second drive in the middle, and is turned down.
    const Case cases[] = {
        {L"Sz", REG_SZ, utf16(L"C:\\Games", true), L"C:\\Games"},
        {L"SzNoNul", REG_SZ, utf16(L"Play", false), L"Play"},
        {L"SzOdd", REG_SZ, odd, L"abc"},
        {L"SzEmpty", REG_SZ, utf16(L"", true), L"<default>"},
        {L"Expand", REG_EXPAND_SZ, utf16(L"%DerovavuruvTestGames%\\Play", true), L"D:\\Games\\Play"},
        {L"ExpandLong", REG_EXPAND_SZ, utf16(L"%DerovavuruvTestLong%\\Play", true), longExpanded.c_str()},
        {L"ExpandUnset", REG_EXPAND_SZ, utf16(L"%DerovavuruvTestUnset%\\Play", true), L"<default>"},
        {L"ExpandMovesRoot", REG_EXPAND_SZ, utf16(L"C:\\Games\\%DerovavuruvTestGames%", true), L"<default>"},
        // Only an expandable value is expanded.
        {L"SzWithPercent", REG_SZ, utf16(L"%DerovavuruvTestGames%", true), L"%DerovavuruvTestGames%"},
        {L"Multi", REG_MULTI_SZ, multi, L"first"},
        {L"Binary", REG_BINARY, {0x0A, 0xFF}, L"0AFF"},
        {L"BinaryEmpty", REG_BINARY, {}, L"<default>"},
        {L"DwordMinusOne", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, L"-1"},
        {L"DwordSeven", REG_DWORD, {7, 0, 0, 0}, L"7"},
        {L"DwordShort", REG_DWORD, {0x2C, 0x01}, L"300"},
        {L"DwordLong", REG_DWORD, {1, 0, 0, 0, 0, 0, 0, 0}, L"<default>"},
        {L"Qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, L"<default>"},
        {L"None", REG_NONE, utf16(L"text", true), L"<default>"},
    };
    // Written as raw bytes with their exact size, since a helper that takes text could not store
    // odd lengths or a missing terminator.
    for (const Case& c : cases)
        ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY, c.name, c.type, c.data.data(),
                             static_cast<DWORD>(c.data.size())));
    for (const Case& c : cases) {
        EXPECT_EQ(ReadRegValue(key.c_str(), c.name, L"<default>"), std::wstring(c.expected))
            << testing::PrintToString(std::wstring(c.name));
    }

    // Whatever is absent gives the default: the named value, the key's unnamed value, the key path
    // itself when empty, and a subkey that does not exist.
    EXPECT_EQ(ReadRegValue(key.c_str(), L"Absent", L"<default>"), std::wstring(L"<default>"));
    EXPECT_EQ(ReadRegValue(key.c_str(), L"", L"<default>"), std::wstring(L"<default>"));
    EXPECT_EQ(ReadRegValue(L"", L"Sz", L"<default>"), std::wstring(L"<default>"));
    EXPECT_EQ(ReadRegValue((key + L"\\Absent").c_str(), L"Sz", L"<default>"), std::wstring(L"<default>"));
    // Present in the 64-bit view alone, so getting the default shows that a miss in the 32-bit
    // view does not fall back to the other.
    Put(L"Only64", L"decoy", KEY_WOW64_64KEY);
    EXPECT_EQ(ReadRegValue(key.c_str(), L"Only64", L"<default>"), std::wstring(L"<default>"));
}

}  // namespace
