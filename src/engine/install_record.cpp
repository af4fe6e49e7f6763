#include "engine/install_record.h"

#include "platform/portable/path_text.h"
#include "engine/portable/expandable_value.h"
#include "engine/portable/product_key.h"
#include "engine/portable/reg_value_text.h"
#include "platform/scoped_handle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace derovavuruv {
namespace {

// The product's key, or none, in the 32-bit view: the installer is a 32-bit program and wrote the record there;
// a 64-bit build must ask for that view by name or it would look in the other one.
ScopedRegKey OpenRecordKey(const std::wstring& keyPath)
{
    HKEY opened = nullptr;
    if (keyPath.empty()
        || ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &opened)
            != ERROR_SUCCESS)
        return ScopedRegKey();
    return ScopedRegKey(opened);
}

// The uninstaller's own environment, which its expandable values are expanded with.
std::optional<std::wstring> OwnVariable(const std::wstring& name)
{
    std::wstring value(64, L'\0');
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0)
            return std::nullopt;
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        // Too small: length is the size needed, its NUL included.
        value.assign(length, L'\0');
    }
}

// The value valueName of the open key as text, as ReadRegValue describes. An expandable value whose expansion
// is refused (expandable_value.h) gives defaultText, and refused is set when given.
std::wstring ReadValueOf(HKEY key, const std::wstring& valueName, const std::wstring& defaultText,
                         bool* refused = nullptr)
{
    if (!key || valueName.empty())
        return defaultText;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (::RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return defaultText;

    std::vector<std::uint8_t> data;
    DWORD read = 0;
    if (IsRegStringType(type)) {
        // One unit more than the data, zero-filled: a string stored without its NUL still ends.
        data.assign((size / 2 + 1) * sizeof(wchar_t), 0);
        read = size;
    } else if (type == REG_BINARY) {
        data.assign(size, 0);
        read = size;
    } else if (type == REG_DWORD) {
        // Exactly four bytes: longer data fails the read rather than being cut.
        data.assign(sizeof(DWORD), 0);
        read = sizeof(DWORD);
    } else {
        return defaultText;
    }

    // The empty binary value asks for a zero-sized buffer; give the call a valid pointer all the same.
    std::uint8_t none = 0;
    std::uint8_t* buffer = data.empty() ? &none : data.data();
    if (::RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr, buffer, &read) != ERROR_SUCCESS)
        return defaultText;
    if (read > data.size())
        read = static_cast<DWORD>(data.size());
    const std::wstring text = RegValueText(type, buffer, read, std::wstring());
    if (text.empty())
        return defaultText;
    if (type != REG_EXPAND_SZ)
        return text;
    const std::optional<std::wstring> expanded = ExpandedValue(text, &OwnVariable);
    if (!expanded) {
        if (refused)
            *refused = true;
        return defaultText;
    }
    return *expanded;
}

}  // namespace

std::wstring ReadRegValue(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& defaultText)
{
    if (valueName.empty())
        return defaultText;
    return ReadValueOf(OpenRecordKey(keyPath).Get(), valueName, defaultText);
}

std::unique_ptr<CInstallRecord> LoadInstallRecord()
{
    struct Field {
        std::wstring CInstallRecord::*member;
        const wchar_t* valueName;
    };
    static const Field fields[] = {
        {&CInstallRecord::DisplayName, L"DisplayName"},
        {&CInstallRecord::DisplayIcon, L"DisplayIcon"},
        {&CInstallRecord::DisplayVersion, L"DisplayVersion"},
        {&CInstallRecord::InstallLocation, L"InstallLocation"},
        {&CInstallRecord::InstallDate, L"InstallDate"},
        {&CInstallRecord::LinkName, L"LinkName"},
        {&CInstallRecord::Publisher, L"Publisher"},
        {&CInstallRecord::UninstallString, L"UninstallString"},
        {&CInstallRecord::LauncherName, L"LauncherName"},
        {&CInstallRecord::LauncherPath, L"LauncherPath"},
        {&CInstallRecord::LauncherRun, L"LauncherRun"},
        {&CInstallRecord::GamePath, L"GamePath"},
        {&CInstallRecord::GameRun, L"GameRun"},
        {&CInstallRecord::ModifyPath, L"ModifyPath"},
    };

    std::unique_ptr<CInstallRecord> record(new CInstallRecord());
    // One open for all the values: they come from one key, as it stood when it was opened.
    const ScopedRegKey key = OpenRecordKey(UninstallKeyPath(kProductKey));
    bool refused = false;
    for (const Field& field : fields)
        (*record).*field.member = ReadValueOf(key.Get(), field.valueName, std::wstring(), &refused);
    // A value that cannot be expanded soundly leaves the record unusable as a whole, not just that field: an
    // empty LauncherPath or GamePath would make the check for the running launcher or game find nothing.
    if (refused)
        record->InstallLocation.clear();
    return record;
}

std::wstring GetLauncherExePath(const CInstallRecord& record)
{
    return JoinPath(record.LauncherPath, record.LauncherRun);
}

std::wstring GetGameExePath(const CInstallRecord& record)
{
    return JoinPath(JoinPath(record.InstallLocation, record.GamePath), record.GameRun);
}

}  // namespace derovavuruv
