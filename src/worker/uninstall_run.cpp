#include "worker/uninstall_run.h"

#include "engine/engine.h"
#include "engine/portable/path_text.h"
#include "engine/portable/product_key.h"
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
    // The shortcut's name is joined to three folders: one with a path in it could reach out of them.
    if (record->InstallLocation.IsEmpty() || !IsSingleName(record->LinkName.str()))
        return FailWith(IDS_NO_INSTALL_RECORD, dialogWindow, services);
    // The whole folder goes, so it is judged where it really is and held from here on: a record that names a
    // drive, a share or a system folder counts as no record.
    InstallFolder installFolder = InstallFolder::Open(record->InstallLocation.str(), GatherProtectedFolders());
    if (installFolder.GetState() == InstallFolder::State::Refused)
        return FailWith(IDS_NO_INSTALL_RECORD, dialogWindow, services);

    if (IsProgramRunning(GetLauncherExePath(*record)))
        return FailWith(IDS_PROGRAM_RUNNING, dialogWindow, services);
    if (IsProgramRunning(GetGameExePath(*record)))
        return FailWith(IDS_PROGRAM_RUNNING, dialogWindow, services);

    const CString keyPath(UninstallKeyPath(productKey.str()));

    // Nothing is removed before the listing has ended; then the key and the shortcuts go, then the files one
    // by one with progress, then the folders.
    FolderRemovalCallbacks callbacks;
    callbacks.listed = [&](size_t files) {
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, keyPath);
        DeleteShortcuts(installFolder, record->LinkName);
        post(WM_UNINSTALL_PROGRESS, 0, static_cast<LPARAM>(files));
    };
    callbacks.fileHandled = [&](size_t handled, size_t files) {
        post(WM_UNINSTALL_PROGRESS, static_cast<WPARAM>(handled), static_cast<LPARAM>(files));
    };
    callbacks.filesDone = [&] { post(WM_UNINSTALL_PROGRESS, 100, 100); };
    RemoveInstallFolder(installFolder, callbacks);
    return 1;
}

}  // namespace derovavuruv
