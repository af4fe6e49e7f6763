#include "engine/install_record.h"

#include "engine/portable/path_text.h"
#include "engine/portable/product_key.h"
#include "engine/reg_value.h"

std::unique_ptr<CInstallRecord> LoadInstallRecord()
{
    struct Field {
        CString CInstallRecord::*member;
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
    const CString keyPath(derovavuruv::UninstallKeyPath(derovavuruv::kProductKey));
    for (const Field& field : fields)
        (*record).*field.member = ReadRegValue(keyPath, field.valueName, CString());
    return record;
}

CString GetLauncherExePath(const CInstallRecord& record)
{
    return CString(derovavuruv::JoinPath(record.LauncherPath.str(), record.LauncherRun.str()));
}

CString GetGameExePath(const CInstallRecord& record)
{
    return CString(derovavuruv::JoinPath(derovavuruv::JoinPath(record.InstallLocation.str(), record.GamePath.str()),
                                         record.GameRun.str()));
}
