// The launcher's install record: the values its installer left in the product's uninstall key, read from
// HKEY_LOCAL_MACHINE.
#pragma once

#include <memory>
#include <string>

namespace derovavuruv {

// Each field is named after the registry value that fills it and is empty when that value is missing,
// unreadable, of another type or empty. Expandable values come with their environment references put in. InstallLocation and LinkName are the ones the uninstall cannot do
// without; the standard uninstall values are kept but not used.
struct CInstallRecord {
    std::wstring DisplayName;
    std::wstring DisplayIcon;
    std::wstring DisplayVersion;
    std::wstring InstallLocation;
    std::wstring InstallDate;
    std::wstring LinkName;
    std::wstring Publisher;
    std::wstring UninstallString;
    std::wstring LauncherName;
    std::wstring LauncherPath;
    std::wstring LauncherRun;
    std::wstring GamePath;
    std::wstring GameRun;
    std::wstring ModifyPath;
};

// The value valueName of keyPath (relative to HKEY_LOCAL_MACHINE, 32-bit registry view) as text: strings up
// to their first NUL, the first string of a multi-string, binary data as upper-case hex, REG_DWORD as signed
// decimal; an expandable string (REG_EXPAND_SZ) expanded with this process's environment (expandable_value.h).
// defaultText whenever that gives nothing: empty arguments, a missing key or value, a failed read, another type,
// empty data, an expansion that is refused.
std::wstring ReadRegValue(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& defaultText);

// Always a record, owned by the caller; a missing key gives fourteen empty fields, and an expandable value
// whose expansion is refused an empty InstallLocation (no usable record), whichever value it was. Read from the product's
// key (UninstallKeyPath of kProductKey) in the 32-bit registry view.
std::unique_ptr<CInstallRecord> LoadInstallRecord();

// LauncherPath \ LauncherRun, joined with one backslash and nothing trimmed.
std::wstring GetLauncherExePath(const CInstallRecord& record);
// InstallLocation \ GamePath \ GameRun, joined the same way.
std::wstring GetGameExePath(const CInstallRecord& record);

}  // namespace derovavuruv
