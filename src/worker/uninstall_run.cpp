#include "worker/uninstall_run.h"

#include "engine/engine.h"
#include "engine/portable/product_key.h"
#include "worker/install_location_guard.h"
#include "worker/uninstall_messages.h"

#include "resource.h"

#include <memory>

namespace derovavuruv {
namespace {

int FailWith(UINT stringId, HWND dialogWindow, const UninstallServices& services)
{
    CString text;
    text.LoadString(stringId);
    services.showMessage(text, dialogWindow);
    return 0;
}

}  // namespace

int RunUninstallOn(HWND dialogWindow, const CString& productKeyOfStart, const UninstallServices& services)
{
    auto post = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        PostReliably(dialogWindow, message, wParam, lParam, services.post);
    };
    post(WM_UNINSTALL_STATE, UNINSTALL_RUNNING, 0);

    const CString productKey = productKeyOfStart;
    if (productKey.IsEmpty())
        return FailWith(IDS_NO_INSTALL_RECORD, dialogWindow, services);

    const std::unique_ptr<CInstallRecord> record = LoadInstallRecord();
    if (record->InstallLocation.IsEmpty() || record->LinkName.IsEmpty())
        return FailWith(IDS_NO_INSTALL_RECORD, dialogWindow, services);
    // The whole folder goes: a record that names a drive, a share or a system folder counts as no record.
    if (!IsRemovableInstallLocation(record->InstallLocation))
        return FailWith(IDS_NO_INSTALL_RECORD, dialogWindow, services);

    if (IsProgramRunning(GetLauncherExePath(*record)))
        return FailWith(IDS_PROGRAM_RUNNING, dialogWindow, services);
    if (IsProgramRunning(GetGameExePath(*record)))
        return FailWith(IDS_PROGRAM_RUNNING, dialogWindow, services);

    CStringList files(10);
    CStringList folders(10);
    ListFolderTree(record->InstallLocation, files, folders);

    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, CString(UninstallKeyPath(productKey.str())));
    DeleteShortcuts(record->InstallLocation, record->LinkName);

    const int total = files.GetCount();
    post(WM_UNINSTALL_PROGRESS, 0, total);
    int handled = 0;
    for (POSITION pos = files.GetHeadPosition(); pos;) {
        ForceDeleteFile(files.GetNext(pos));
        ++handled;
        post(WM_UNINSTALL_PROGRESS, static_cast<WPARAM>(handled), total);
    }
    post(WM_UNINSTALL_PROGRESS, 100, 100);

    // Deepest first: the list is in discovery order, so walking it backwards meets every folder after the
    // folders inside it.
    for (POSITION pos = folders.GetTailPosition(); pos;)
        RemoveDirectoryW(folders.GetPrev(pos));
    RemoveDirectoryW(record->InstallLocation);
    return 1;
}

}  // namespace derovavuruv
