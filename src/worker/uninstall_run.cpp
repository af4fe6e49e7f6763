#include "worker/uninstall_run.h"

#include "engine/engine.h"
#include "platform/handle_delete.h"
#include "platform/portable/path_text.h"
#include "engine/portable/product_key.h"
#include "worker/holding_check.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_session.h"

#include "resource.h"

#include <memory>
#include <vector>

namespace derovavuruv {
namespace {

const wchar_t* StateText(InstallFolder::State state)
{
    switch (state) {
    case InstallFolder::State::Refused:
        return L"must not be removed as a whole: counts as no install record";
    case InstallFolder::State::Gone:
        return L"already removed (its parent folder is there, it is not): the record and the shortcuts are cleaned";
    case InstallFolder::State::Unreachable:
        return L"cannot be reached (its drive or parent folder is not there, or it cannot be opened): "
               L"nothing is removed and the install record is kept";
    case InstallFolder::State::Link:
        return L"a link: the link alone is removed";
    case InstallFolder::State::Folder:
        break;
    }
    return L"a folder that may be removed";
}

class RunLog {
public:
    explicit RunLog(const UninstallServices& services) : m_log(services.session ? &services.session->log : nullptr) {}
    void Line(const std::wstring& text) const
    {
        if (m_log)
            m_log->Line(text);
    }
    void Failure(const std::wstring& what, const std::wstring& path, DWORD error) const
    {
        if (m_log)
            m_log->Failure(what, path, error);
    }
    void Failure(const std::wstring& what, const std::wstring& path, const Status& status) const
    {
        if (m_log)
            m_log->Failure(what, path, status);
    }

private:
    const UninstallLog* m_log;
};

// The real path of the folder the record names for the launcher; empty when it names none that can be opened.
std::wstring LauncherFolderOf(const CInstallRecord& record)
{
    if (!IsQualifiedFolderText(record.LauncherPath))
        return std::wstring();
    const std::wstring full = WithoutTrailingSeparators(FullPathOf(record.LauncherPath));
    return full.empty() ? std::wstring() : RealPathFollowing(VerbatimPath(full));
}

// Whether the folder is the started uninstaller's (install_location_rule.h): by where it really is, where a
// link at its place leads, or, when it is not there, by the path the record names.
bool IsLaunchersFolder(const InstallFolder& folder, const CInstallRecord& record, const std::wstring& startedFrom)
{
    std::wstring places[] = {folder.RealPath(), folder.EntryPath(), std::wstring()};
    if (folder.GetState() == InstallFolder::State::Link)
        places[2] = RealPathFollowing(folder.EntryPath());
    if (places[0].empty() && places[1].empty())
        places[0] = VerbatimPath(FullPathOf(record.InstallLocation));
    const std::wstring launcherFolder = LauncherFolderOf(record);
    for (const std::wstring& place : places)
        if (!place.empty() && IsTiedToStartedUninstaller(place, startedFrom, launcherFolder, SamePathText))
            return true;
    return false;
}

std::wstring YesNo(bool yes)
{
    return yes ? L"yes" : L"no";
}

// What a removal could not remove now, each entry with its status and where it waits, if anywhere.
void LogRemovalReport(const RunLog& log, const FolderRemovalReport& report)
{
    for (const RemovalFailure& failure : report.failures)
        log.Failure(L"not removed", failure.path, failure.status);
    for (const RemovalFailure& inUse : report.scheduledForRestart)
        log.Failure(inUse.movedTo.empty()
                        ? L"in use, deleted at the next restart"
                        : L"in use, moved to " + inUse.movedTo + L" and deleted from there at the next restart",
                    inUse.path, inUse.status);
    for (const RemovalFailure& inUse : report.leftInUse)
        log.Failure(L"in use outside a safe place, not removed (others could change its path before a restart)",
                    inUse.path, inUse.status);
    for (const RemovalFailure& unlisted : report.notListed) {
        if (unlisted.status.Ok())
            log.Line(L"an entry that was not listed (made since, or not shown by the system), left: " + unlisted.path);
        else
            log.Failure(L"not removed, holds entries that were not listed", unlisted.path, unlisted.status);
    }
}

// The thread's entry. pParam is an UninstallStart made with new, which the thread owns and deletes.
UINT __cdecl UninstallThreadProc(LPVOID pParam)
{
    const std::unique_ptr<UninstallStart> start(static_cast<UninstallStart*>(pParam));
    UninstallServices services;
    services.session = start->session.get();
    services.startedUninstaller = start->session ? &start->session->startedUninstaller : nullptr;
    const UninstallOutcome outcome = RunUninstall(start->dialogWindow, services);
    if (start->session)
        start->session->Settle(outcome);
    // The dialog may be gone by now; a post to a window that no longer exists fails and is dropped.
    PostReliably(start->dialogWindow, WM_UNINSTALL_STATE, RanToEnd(outcome) ? UNINSTALL_SUCCEEDED : UNINSTALL_FAILED,
                 static_cast<LPARAM>(outcome));
    return 0;
}

}  // namespace

BOOL WINAPI DiscardPost(HWND, UINT, WPARAM, LPARAM)
{
    return TRUE;
}

UINT StopMessageOf(UninstallOutcome outcome)
{
    switch (outcome) {
    case UninstallOutcome::Busy:
        return IDS_PROGRAM_RUNNING;
    // A folder that cannot be reached is told as no record: nothing of it can be removed from here.
    case UninstallOutcome::NoRecord:
    case UninstallOutcome::Unreachable:
        return IDS_NO_INSTALL_RECORD;
    // A removal that left something says so before the farewell: what waits for the restart, or that a second
    // run finishes what stayed.
    case UninstallOutcome::RemovedAtRestart:
        return IDS_REMOVED_AT_RESTART;
    case UninstallOutcome::Failed:
        return IDS_SOMETHING_STAYED;
    case UninstallOutcome::Removed:
    case UninstallOutcome::UserClosed:
        break;
    }
    return 0;
}

UninstallOutcome RunUninstall(HWND dialogWindow, const UninstallServices& services)
{
    const RunLog log(services);
    auto post = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        PostReliably(dialogWindow, message, wParam, lParam, services.post);
    };
    post(WM_UNINSTALL_STATE, UNINSTALL_RUNNING, 0);

    // Read the record.
    const std::unique_ptr<CInstallRecord> record = LoadInstallRecord();
    log.Line(L"install record: InstallLocation \"" + record->InstallLocation + L"\", LinkName \"" + record->LinkName
             + L"\"");

    // Check.
    // The shortcut's name is joined to three folders: one with a path in it could reach out of them.
    if (record->InstallLocation.empty() || !IsSingleName(record->LinkName)) {
        log.Line(L"check: install record usable: no (a value is missing, or LinkName holds a path)");
        return UninstallOutcome::NoRecord;
    }
    // The whole folder goes, so it is judged where it really is and held from here on: a record that names a
    // drive, a share or a system folder counts as no record.
    InstallFolder installFolder = InstallFolder::Open(record->InstallLocation, GatherProtectedFolders());
    log.Line(L"check: install folder " + installFolder.Where() + L": " + StateText(installFolder.GetState()));
    if (installFolder.GetState() == InstallFolder::State::Refused)
        return UninstallOutcome::NoRecord;
    // The handed file's bytes are compared once per copy, here rather than before the window, and the handle
    // is closed with it: a later run after a stopped check keeps what this one found.
    StartedUninstaller* const started = services.startedUninstaller;
    const bool comparing = started && started->AwaitsComparison();
    const bool known = started && started->Confirm();
    if (comparing)
        log.Line(L"check: the started uninstaller holds the copy's own bytes: " + YesNo(known));
    const std::wstring startedFrom = known ? started->Folder() : std::wstring();
    if (!IsLaunchersFolder(installFolder, *record, startedFrom)) {
        const std::wstring why = started && !started->Refusal().empty() ? L" (" + started->Refusal() + L")" : L"";
        log.Line(startedFrom.empty()
                     ? L"check: the started uninstaller is not known" + why + L": counts as no install record"
                     : L"check: install folder is where the uninstaller was started (" + startedFrom
                         + L"), or holds it as the launcher's folder: no; counts as no install record");
        return UninstallOutcome::NoRecord;
    }
    if (installFolder.GetState() == InstallFolder::State::Unreachable) {
        log.Failure(L"install folder not reached", record->InstallLocation, installFolder.Error());
        return UninstallOutcome::Unreachable;
    }
    for (const std::wstring& program : {GetLauncherExePath(*record), GetGameExePath(*record)}) {
        const ScopedHandle file = OpenRecordedProgram(installFolder, record->InstallLocation, program);
        const bool running = file.IsValid() && IsProgramRunning(file.Get());
        log.Line(L"check: running " + program + L": " + (file.IsValid() ? YesNo(running) : L"no (not there)"));
        if (running)
            return UninstallOutcome::Busy;
    }
    if (StopsForHoldingPrograms(installFolder, dialogWindow, services))
        return UninstallOutcome::Busy;

    WaitingCaller* caller = services.session ? services.session->caller.get() : nullptr;
    // The private folder this copy runs from, where entries in use wait for the restart: opened when the first
    // of them needs it. Without one, such entries are scheduled where they are only if that is safe.
    LazyParkingFolder parking(&OpenOwnParkingFolder);
    // The started uninstaller is what the record names and what a second run is started from: it is left for
    // last and goes only once nothing else stays, right before the record. A caller that waits runs from it
    // until it is told the outcome: moved out of the install folder then, so that the outcome it is told is the
    // final one.
    KeptForLast startedUninstaller;
    startedUninstaller.realPath = known ? started->Path() : std::wstring();
    if (startedUninstaller.realPath.empty() && caller)
        startedUninstaller.realPath = caller->ExecutablePath();
    // Only the caller's own executable may be held in the install folder until the caller has ended.
    startedUninstaller.callerWaits = caller && !startedUninstaller.realPath.empty()
        && SamePathText(caller->ExecutablePath(), startedUninstaller.realPath);

    // The shortcuts and whether the record's key can go as a whole are settled before the started uninstaller
    // is let go of: what stays of them keeps it, as it keeps the record.
    const std::wstring keyPath = UninstallKeyPath(kProductKey);
    RegKeyTreeDeletion recordKey;
    bool restGone = false;
    auto settleTheRest = [&](const FolderRemovalReport& report) {
        const std::vector<EntryStatus> shortcutsStayed = DeleteShortcuts(installFolder, record->LinkName);
        log.Line(L"shortcuts " + record->LinkName + L".lnk removed: " + YesNo(shortcutsStayed.empty()));
        for (const EntryStatus& shortcut : shortcutsStayed)
            log.Failure(L"shortcut not removed", shortcut.path, shortcut.status);
        if (!report.NothingLeft() || !shortcutsStayed.empty())
            return false;
        const Status keyOpened = recordKey.Open(HKEY_LOCAL_MACHINE, keyPath);
        if (!keyOpened.Ok()) {
            log.Failure(L"registry key cannot be removed as a whole", recordKey.Stayed(), keyOpened);
            return false;
        }
        restGone = true;
        return true;
    };

    // List, then remove the folder's contents. Progress is the only thing told meanwhile: the bar's range once
    // the listing is done, each file handled, and full before the folders go.
    FolderRemoval removal
        = ListFolderTree(installFolder, &parking, startedUninstaller.realPath.empty() ? nullptr : &startedUninstaller);
    const size_t files = removal.FileCount();
    log.Line(L"listed: " + std::to_wstring(files) + L" files");
    post(WM_UNINSTALL_PROGRESS, 0, static_cast<LPARAM>(files));
    // A report at most every 50 ms, and always for the last file: twenty moves a second look smooth, and
    // each report costs the dialog's thread a repaint and a screen-reader event, work that competes with the
    // deletions for the system (under Wine for its one server): reported at every screen refresh (15 ms),
    // a removal of 20,000 files under Wine took a third longer than at this pace.
    DWORD lastReport = ::GetTickCount();
    for (size_t file = 0; file < files; ++file) {
        removal.ForceDeleteFile(file);
        const DWORD now = ::GetTickCount();
        if (file + 1 == files || now - lastReport >= 50) {
            post(WM_UNINSTALL_PROGRESS, static_cast<WPARAM>(file + 1), static_cast<LPARAM>(files));
            lastReport = now;
        }
    }
    post(WM_UNINSTALL_PROGRESS, 100, 100);
    FolderRemovalReport report = removal.RemoveFolders();
    if (settleTheRest(report))
        startedUninstaller.Remove(&parking, report);
    else
        startedUninstaller.Leave();
    if (startedUninstaller.moved.IsValid())
        log.Line(L"the started uninstaller moved to " + startedUninstaller.movedTo);
    if (startedUninstaller.HeldInPlace())
        log.Failure(L"the started uninstaller cannot leave the install folder while its caller runs; held, and "
                    L"deleted with its folders once the caller has ended",
                    startedUninstaller.realPath, startedUninstaller.HeldBecause());
    log.Line(L"removed: " + std::to_wstring(report.filesRemoved) + L" of " + std::to_wstring(report.filesListed)
             + L" files, " + std::to_wstring(report.foldersRemoved) + L" folders, "
             + std::to_wstring(report.linksRemoved) + L" links");
    LogRemovalReport(log, report);
    if (startedUninstaller.leftInPlace)
        log.Line(L"kept for a second run, as the install record names it: " + startedUninstaller.realPath);

    // The record last, once nothing of the install is left but what the next start deletes: until then a run
    // that is ended at any point can be run again, finds the record and the uninstaller it names, and finishes.
    bool recordGone = false;
    if (restGone && report.NothingLeft()) {
        const Status deleted = recordKey.Delete();
        recordGone = deleted.Ok();
        if (recordGone)
            log.Line(L"registry key " + keyPath + L" removed: yes");
        else
            log.Failure(L"registry key not removed", recordKey.Stayed(), deleted);
    }
    if (!recordGone)
        log.Line(L"registry key " + keyPath + L" kept: something stays; run the uninstaller again to finish");
    const UninstallOutcome outcome = OutcomeOfRemoval(!recordGone, !report.scheduledForRestart.empty());

    // The outcome is final here: the waiting caller is let go before its moved executable is waited for.
    if (services.session)
        services.session->Finish(outcome);
    if (startedUninstaller.moved.IsValid() || startedUninstaller.HeldInPlace()) {
        // Outside the install now, or held through the handle that deletes it: once its program has ended it
        // goes. A caller that has been told ends at once; one that does not within the time leaves the file to
        // the restart where that is safe, or where it is (the log says which).
        const bool ended = !caller || caller->WaitForEnd(30000);
        FolderRemovalReport after;
        startedUninstaller.AfterCaller(ended, &parking, after);
        log.Line(L"after the caller " + std::wstring(ended ? L"ended" : L"did not end within 30 seconds")
                 + L": the started uninstaller deleted: " + YesNo(after.filesRemoved != 0)
                 + L"; folders removed after it: " + std::to_wstring(after.foldersRemoved));
        LogRemovalReport(log, after);
    }
    return outcome;
}

bool PostReliably(HWND window, UINT message, WPARAM wParam, LPARAM lParam, PostFunction post)
{
    // Short at first, so that a briefly busy dialog costs the worker next to nothing.
    DWORD delay = 1;
    while (!post(window, message, wParam, lParam)) {
        if (!IsWindow(window))
            return false;
        Sleep(delay);
        if (delay < 50)
            delay *= 2;
    }
    return true;
}

UninstallOutcome RunWithoutWindow(UninstallSession& session)
{
    UninstallServices services;
    services.post = DiscardPost;
    services.session = &session;
    services.startedUninstaller = &session.startedUninstaller;
    const UninstallOutcome outcome = RunUninstall(nullptr, services);
    session.Settle(outcome);
    return outcome;
}

Status StartUninstallWorker(const UninstallStart& start, JoinableThread& worker)
{
    auto record = std::make_unique<UninstallStart>(start);
    const Status status = worker.Start(UninstallThreadProc, record.get());
    if (status.Ok()) {
        // From here the record is the thread's.
        record.release();
    }
    return status;
}

}  // namespace derovavuruv
