// The launcher's install record: the values its installer left in the product's uninstall key.
#pragma once

#include "framework/cstring.h"

#include <memory>

// Each field is named after the registry value that fills it and is empty when that value is missing,
// unreadable, of another type or empty. InstallLocation and LinkName are the ones the uninstall cannot do
// without; the standard uninstall values are kept but not used.
struct CInstallRecord {
    CString DisplayName;
    CString DisplayIcon;
    CString DisplayVersion;
    CString InstallLocation;
    CString InstallDate;
    CString LinkName;
    CString Publisher;
    CString UninstallString;
    CString LauncherName;
    CString LauncherPath;
    CString LauncherRun;
    CString GamePath;
    CString GameRun;
    CString ModifyPath;
};

// Always a record, owned by the caller; a missing key gives fourteen empty fields. Read from the product's
// key (UninstallKeyPath of kProductKey) in the 32-bit registry view.
std::unique_ptr<CInstallRecord> LoadInstallRecord();

// LauncherPath \ LauncherRun, joined with one backslash and nothing trimmed.
CString GetLauncherExePath(const CInstallRecord& record);
// InstallLocation \ GamePath \ GameRun, joined the same way.
CString GetGameExePath(const CInstallRecord& record);
