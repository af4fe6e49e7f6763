#include "worker/uninstall_run.h"

#include "engine/engine.h"
#include "engine/portable/product_key.h"
#include "platform/child_entry.h"
#include "platform/portable/path_text.h"
#include "worker/holding_check.h"
#include "worker/run_log_lines.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_session.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace derovavuruv {
namespace {

// How the folder is tied to the started uninstaller (install_location_rule.h): by where it really is, where a
// link at its place leads, or, when it is not there, by the path the record names.
Tie TieOf(const InstallFolder& folder, const CInstallRecord& record, const LauncherFolder& launcher,
          const std::wstring& startedFrom)
{
    std::wstring places[] = {folder.RealPath(), folder.EntryPath(), std::wstring()};
    if (folder.GetState() == InstallFolder::State::Link)
        places[2] = RealPathFollowing(folder.EntryPath());
    if (places[0].empty() && places[1].empty())
        places[0] = VerbatimPath(FullPathOf(record.InstallLocation));
    for (const std::wstring& place : places) {
        const Tie tie = place.empty() ? Tie::None
                                      : TieToStartedUninstaller(place, startedFrom, launcher.RealPath(), SamePathText);
        if (tie != Tie::None)
            return tie;
    }
    return Tie::None;
}

// The folder above the launcher's may hold other things than the install (C:\Games, beside other games): it
// goes only where the record agrees with itself. The launcher's folder (where the uninstaller lies, directly in
// it, as the tie found) and the game's folder both lie directly in the held folder, and the recorded launcher
// and game are there, found through it by name.
bool RecordAgreesWithParent(const InstallFolder& folder, const LauncherFolder& launcher, const CInstallRecord& record)
{
    if (folder.GetState() != InstallFolder::State::Folder || launcher.GetState() != LauncherFolder::State::Held
        || !IsGameFolderDirectlyIn(record.GamePath))
        return false;
    std::vector<std::wstring> launcherNames;
    std::vector<std::wstring> gameNames;
    if (!RecordedProgramNames(LastNameOf(launcher.RealPath()), record.LauncherRun, launcherNames)
        || launcherNames.size() != 2 || !RecordedProgramNames(record.GamePath, record.GameRun, gameNames))
        return false;
    return OpenBelowFolder(folder.Handle(), launcherNames).found == RecordedProgram::Found::There
        && OpenBelowFolder(folder.Handle(), gameNames).found == RecordedProgram::Found::There;
}

// One run's stages and what they hand on to each other. Each stage returns the outcome to stop with, or nothing
// to go on; RunUninstall lists them in their order.
class UninstallStages {
public:
    UninstallStages(HWND dialogWindow, const UninstallServices& services)
        : m_dialogWindow(dialogWindow), m_services(services), m_log(services.session),
          m_caller(services.session ? services.session->caller.get() : nullptr), m_parking(&OpenOwnParkingFolder)
    {}

    void Post(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        PostReliably(m_dialogWindow, message, wParam, lParam, m_services.post);
    }

    // The record, as one open of its key reads it. The shortcut's name is joined to three folders: one with a
    // path in it could reach out of them.
    std::optional<UninstallOutcome> ReadRecord()
    {
        m_record = LoadInstallRecord();
        m_log.RecordRead(*m_record);
        if (m_record->InstallLocation.empty() || !IsSingleName(m_record->LinkName)) {
            m_log.RecordUnusable();
            return UninstallOutcome::NoRecord;
        }
        return std::nullopt;
    }

    // The whole folder goes, so it is judged where it really is and held from here on: a record that names a
    // drive, a share or a system folder counts as no record.
    std::optional<UninstallOutcome> JudgeFolder()
    {
        m_installFolder.emplace(InstallFolder::Open(m_record->InstallLocation, GatherProtectedFolders()));
        m_log.FolderJudged(*m_installFolder);
        if (m_installFolder->GetState() == InstallFolder::State::Refused)
            return UninstallOutcome::NoRecord;
        return std::nullopt;
    }

    // The folder must be the one the started uninstaller really lies in, or the one above the launcher's folder it
    // lies in where the record agrees with itself. The handed file's bytes are compared once per copy, here rather
    // than before the window, and the handle is closed with it: a later run after a stopped check keeps what
    // this one found.
    std::optional<UninstallOutcome> ConfirmStartedUninstaller()
    {
        StartedUninstaller* const started = m_services.startedUninstaller;
        const bool comparing = started && started->AwaitsComparison();
        m_known = started && started->Confirm();
        if (comparing)
            m_log.BytesCompared(m_known);
        m_startedFrom = m_known ? started->Folder() : std::wstring();
        // Held only for the checks: a handle left on the launcher's folder would keep it from going.
        m_launcherFolder.emplace(LauncherFolder::Open(m_record->LauncherPath, m_record->LauncherRun));
        const Tie tie = TieOf(*m_installFolder, *m_record, *m_launcherFolder, m_startedFrom);
        if (tie == Tie::None) {
            m_log.NotTied(m_startedFrom, started ? started->Refusal() : std::wstring());
            return UninstallOutcome::NoRecord;
        }
        // A link at the recorded place (a games library moved to another drive behind a junction) that leads to
        // the folder the started uninstaller really lies in, or holds it as the launcher's folder: that folder is
        // the install, judged and removed under the same rules, and the link after it. The link alone would end
        // the run with the launcher, the game and the uninstaller left in the target and no record to remove them.
        if (m_installFolder->GetState() == InstallFolder::State::Link) {
            const std::wstring target = RealPathFollowing(m_installFolder->EntryPath());
            if (!target.empty()
                && TieToStartedUninstaller(target, m_startedFrom, m_launcherFolder->RealPath(), SamePathText)
                    != Tie::None) {
                m_linkAtPlace = m_installFolder->EntryPath();
                m_installFolder.emplace(InstallFolder::Open(WithoutVerbatimPrefix(target), GatherProtectedFolders()));
                m_log.LinkFollowed(*m_installFolder);
                if (m_installFolder->GetState() == InstallFolder::State::Refused)
                    return UninstallOutcome::NoRecord;
            }
        }
        if (tie == Tie::LaunchersParent && !RecordAgreesWithParent(*m_installFolder, *m_launcherFolder, *m_record)) {
            m_log.ParentDisagrees(m_startedFrom);
            return UninstallOutcome::NoRecord;
        }
        if (m_installFolder->GetState() == InstallFolder::State::Unreachable) {
            m_log.FolderNotReached(m_record->InstallLocation, m_installFolder->Error());
            return UninstallOutcome::Unreachable;
        }
        return std::nullopt;
    }

    // Every other program that runs from the install folder or has a file of it loaded is named while the
    // install is still whole (holding_check.h), rather than found in use halfway through the removal.
    std::optional<UninstallOutcome> NoProgramHoldsTheInstall()
    {
        if (StopsForHoldingPrograms(*m_installFolder, m_dialogWindow, m_services))
            return UninstallOutcome::Busy;
        return std::nullopt;
    }

    // The launcher and the game are looked for by name in the real folders, never by the record's joined text,
    // which the system may read as another path than the folder's (a trailing space dropped from the folder's own
    // name, kept in the middle of the program's path). One that cannot be told counts as running.
    std::optional<UninstallOutcome> NothingRuns()
    {
        const LauncherFolder launcherFolder = std::move(*m_launcherFolder);
        m_launcherFolder.reset();
        const std::pair<std::wstring, RecordedProgram> programs[] = {
            {GetLauncherExePath(*m_record), OpenRecordedLauncher(launcherFolder, m_record->LauncherRun)},
            {GetGameExePath(*m_record), OpenRecordedGame(*m_installFolder, m_record->GamePath, m_record->GameRun)},
        };
        for (const auto& [path, program] : programs) {
            const bool there = program.found == RecordedProgram::Found::There;
            const bool running
                = there ? IsProgramRunning(program.file.Get()) : program.found == RecordedProgram::Found::Unresolved;
            m_log.ProgramChecked(path, program, running);
            if (running)
                return UninstallOutcome::Busy;
        }
        return std::nullopt;
    }

    // Lists, then removes the folder's contents; the started uninstaller and its folders are left for their own
    // stage. Progress is the only thing told meanwhile: the bar's range once the listing is done, each file
    // handled, and full before the folders go.
    std::optional<UninstallOutcome> RemoveTree()
    {
        // The started uninstaller is what the record names and what a second run is started from: it is left for
        // last and goes only once nothing else stays, right before the record. A caller that waits runs from it
        // until it is told the outcome: moved out of the install folder then, or held where it is, so that the
        // outcome it is told is the final one.
        m_startedUninstaller.realPath = m_known ? m_services.startedUninstaller->Path() : std::wstring();
        if (m_startedUninstaller.realPath.empty() && m_caller)
            m_startedUninstaller.realPath = m_caller->ExecutablePath();
        // Only the caller's own executable may be held in the install folder until the caller has ended.
        m_startedUninstaller.callerWaits = m_caller && !m_startedUninstaller.realPath.empty()
            && SamePathText(m_caller->ExecutablePath(), m_startedUninstaller.realPath);

        FolderRemoval removal = ListFolderTree(*m_installFolder, &m_parking,
                                               m_startedUninstaller.realPath.empty() ? nullptr : &m_startedUninstaller);
        const size_t files = removal.FileCount();
        m_log.Listed(files);
        Post(WM_UNINSTALL_PROGRESS, 0, static_cast<LPARAM>(files));
        // A report at most every 50 ms, and always for the last file: twenty moves a second look smooth, and
        // each report costs the dialog's thread a repaint and a screen-reader event, work that competes with the
        // deletions for the system (under Wine for its one server): reported at every screen refresh (15 ms),
        // a removal of 20,000 files under Wine took a third longer than at this pace.
        DWORD lastReport = ::GetTickCount();
        for (size_t file = 0; file < files; ++file) {
            removal.ForceDeleteFile(file);
            const DWORD now = ::GetTickCount();
            if (file + 1 == files || now - lastReport >= 50) {
                Post(WM_UNINSTALL_PROGRESS, static_cast<WPARAM>(file + 1), static_cast<LPARAM>(files));
                lastReport = now;
            }
        }
        Post(WM_UNINSTALL_PROGRESS, 100, 100);
        m_report = removal.RemoveFolders();
        if (!m_linkAtPlace.empty()) {
            const Status unlinked = DeleteLinkAt(m_linkAtPlace);
            if (unlinked.Ok())
                ++m_report.linksRemoved;
            else if (!IsGone(unlinked))
                m_report.failures.push_back({m_linkAtPlace, unlinked, {}});
        }
        return std::nullopt;
    }

    // The shortcuts, and whether the record's key can go as a whole, are settled before the started uninstaller
    // is let go of: what stays of them keeps it, as it keeps the record.
    std::optional<UninstallOutcome> SettleShortcutsAndKey()
    {
        const std::vector<EntryStatus> shortcutsStayed = DeleteShortcuts(*m_installFolder, m_record->LinkName);
        m_log.ShortcutsSettled(m_record->LinkName, shortcutsStayed);
        if (!m_report.NothingLeft() || !shortcutsStayed.empty())
            return std::nullopt;
        if (const Status keyOpened = m_recordKey.Open(HKEY_LOCAL_MACHINE, m_keyPath); !keyOpened.Ok()) {
            m_log.KeyCannotGoWhole(m_recordKey, keyOpened);
            return std::nullopt;
        }
        m_restGone = true;
        return std::nullopt;
    }

    // Deleted, moved out of the install folder or held for its caller, once nothing else stays; otherwise left
    // where the record names it, for a second run.
    std::optional<UninstallOutcome> LetGoOfStartedUninstaller()
    {
        if (m_restGone)
            m_startedUninstaller.Remove(&m_parking, m_report);
        else
            m_startedUninstaller.Leave();
        m_log.Removal(m_report, m_startedUninstaller);
        return std::nullopt;
    }

    // The record last, once nothing of the install is left but what the next start deletes: until then a run
    // that is ended at any point can be run again, finds the record and the uninstaller it names, and finishes.
    std::optional<UninstallOutcome> RemoveRecord()
    {
        bool recordGone = false;
        if (m_restGone && m_report.NothingLeft()) {
            const Status deleted = m_recordKey.Delete();
            recordGone = deleted.Ok();
            m_log.RecordRemoved(m_keyPath, m_recordKey, deleted);
        }
        if (!recordGone)
            m_log.RecordKept(m_keyPath);
        m_outcome = OutcomeOfRemoval(!recordGone, !m_report.scheduledForRestart.empty());
        return std::nullopt;
    }

    // The outcome is final here: the waiting caller is told before its executable, moved or held, is waited for.
    // A caller that has been told ends at once; one that does not within the time leaves the file to the restart
    // where that is safe, or where it is (the log says which).
    UninstallOutcome TellCaller()
    {
        if (m_services.session)
            m_services.session->Finish(m_outcome);
        if (m_startedUninstaller.moved.IsValid() || m_startedUninstaller.HeldInPlace()) {
            const bool ended = !m_caller || m_caller->WaitForEnd(30000);
            FolderRemovalReport after;
            m_startedUninstaller.AfterCaller(ended, &m_parking, after);
            m_log.AfterCaller(ended, after);
        }
        return m_outcome;
    }

private:
    const HWND m_dialogWindow;
    const UninstallServices& m_services;
    const RunLog m_log;
    WaitingCaller* const m_caller;
    std::unique_ptr<CInstallRecord> m_record;
    std::optional<InstallFolder> m_installFolder;
    std::optional<LauncherFolder> m_launcherFolder;
    bool m_known = false;
    std::wstring m_startedFrom;
    std::wstring m_linkAtPlace;
    // The private folder this copy runs from, where entries in use wait for the restart: opened when the first
    // of them needs it. Without one, such entries are scheduled where they are only if that is safe.
    LazyParkingFolder m_parking;
    KeptForLast m_startedUninstaller;
    FolderRemovalReport m_report;
    const std::wstring m_keyPath = UninstallKeyPath(kProductKey);
    RegKeyTreeDeletion m_recordKey;
    bool m_restGone = false;
    UninstallOutcome m_outcome = UninstallOutcome::Failed;
};

}  // namespace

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

BOOL WINAPI DiscardPost(HWND, UINT, WPARAM, LPARAM)
{
    return TRUE;
}

UninstallOutcome RunUninstall(HWND dialogWindow, const UninstallServices& services)
{
    UninstallStages run(dialogWindow, services);
    run.Post(WM_UNINSTALL_STATE, UNINSTALL_RUNNING, 0);
    // In the order a second run can finish: nothing is removed before every check has passed, the started
    // uninstaller goes once nothing else stays, and the record last.
    using Stage = std::optional<UninstallOutcome> (UninstallStages::*)();
    static constexpr Stage kStages[] = {
        &UninstallStages::ReadRecord,
        &UninstallStages::JudgeFolder,
        &UninstallStages::ConfirmStartedUninstaller,
        &UninstallStages::NothingRuns,
        &UninstallStages::NoProgramHoldsTheInstall,
        &UninstallStages::RemoveTree,
        &UninstallStages::SettleShortcutsAndKey,
        &UninstallStages::LetGoOfStartedUninstaller,
        &UninstallStages::RemoveRecord,
    };
    for (const Stage stage : kStages)
        if (const std::optional<UninstallOutcome> stopped = (run.*stage)())
            return *stopped;
    return run.TellCaller();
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

}  // namespace derovavuruv
