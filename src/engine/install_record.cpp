#include "engine/install_record.h"

#include "platform/portable/path_text.h"
#include "engine/portable/product_key.h"
#include "engine/reg_value.h"

namespace derovavuruv {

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
    const std::wstring keyPath = UninstallKeyPath(kProductKey);
    for (const Field& field : fields)
        (*record).*field.member = ReadRegValue(keyPath, field.valueName, std::wstring());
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
