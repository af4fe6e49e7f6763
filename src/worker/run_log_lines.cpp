/*
 * Words the log lines of an uninstall run and hands them to the session's log. The method for each
 * stage builds its text from the results it is given and passes it to Line or Failure, the two
 * places that test for a missing log, so the stages can report without asking whether there is
 * one. Failure also carries a status, for entries that need an error beside the path. Removal and
 * AfterCaller both end their account of leftovers in NotRemoved, so an entry is worded alike
 * before and after the caller has ended.
 */
#include "worker/run_log_lines.h"

namespace derovavuruv {
namespace {

// Folder shares the last text with a value that has no case, so a new state needs its own case
// here or the log calls it removable.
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

// What the running check found of a recorded program.
const wchar_t* FoundText(const RecordedProgram& program, bool running)
{
    // The running flag matters for There alone. The other findings have fixed texts, so an
    // Unresolved program reads "counts as running" even when the flag is false.
    switch (program.found) {
    case RecordedProgram::Found::NotRecorded:
        return L"no (the record names none)";
    case RecordedProgram::Found::Absent:
        return L"no (not there)";
    case RecordedProgram::Found::Unresolved:
        return L"cannot be told (its folder or name does not lead to a real place): counts as running";
    case RecordedProgram::Found::There:
        break;
    }
    return running ? L"yes" : L"no";
}

// Returns a string object, not a literal, so that it can be joined with + to the literals around
// it.
std::wstring YesNo(bool yes)
{
    return yes ? L"yes" : L"no";
}

}  // namespace

void RunLog::Line(const std::wstring& text) const
{
    if (m_log)
        m_log->Line(text);
}

void RunLog::Failure(const std::wstring& what, const std::wstring& path, const Status& status) const
{
    if (m_log)
        m_log->Failure(what, path, status);
}

void RunLog::RecordRead(const CInstallRecord& record) const
{
    // The values are logged as read, in quotes, so that an empty value or a space at its end can
    // be seen.
    Line(L"install record: InstallLocation \"" + record.InstallLocation + L"\", LinkName \"" + record.LinkName + L"\"");
}

void RunLog::RecordUnusable() const
{
    Line(L"check: install record usable: no (a value is missing, or LinkName holds a path)");
}

void RunLog::FolderJudged(const InstallFolder& folder) const
{
    Line(L"check: install folder " + folder.Where() + L": " + StateText(folder.GetState()));
}

void RunLog::LinkFollowed(const InstallFolder& target) const
{
    Line(L"check: the link leads to the started uninstaller's folder " + target.Where() + L": "
         + StateText(target.GetState()));
}

void RunLog::BytesCompared(bool same) const
{
    Line(L"check: the started uninstaller holds the copy's own bytes: " + YesNo(same));
}

void RunLog::NotTied(const std::wstring& startedFrom, const std::wstring& refusal) const
{
    // The refusal is used just when the starting folder is unknown. With an empty startedFrom and
    // the refusal "the copy's own image cannot be read", the line is "check: the started
    // uninstaller is not known (the copy's own image cannot be read): counts as no install
    // record". With a folder given, the line names that folder and drops the refusal.
    const std::wstring why = refusal.empty() ? L"" : L" (" + refusal + L")";
    Line(startedFrom.empty() ? L"check: the started uninstaller is not known" + why + L": counts as no install record"
                             : L"check: install folder is where the uninstaller was started (" + startedFrom
                 + L"), or holds it as the launcher's folder: no; counts as no install record");
}

void RunLog::ParentDisagrees(const std::wstring& startedFrom) const
{
    Line(L"check: install folder holds the launcher's folder, where the uninstaller was started (" + startedFrom
         + L"), but the launcher's and the game's folders and programs do not both lie directly in it as the "
           L"record names them: counts as no install record");
}

void RunLog::FolderNotReached(const std::wstring& recorded, const Status& error) const
{
    Failure(L"install folder not reached", recorded, error);
}

void RunLog::ProgramChecked(const std::wstring& path, const RecordedProgram& program, bool running) const
{
    Line(L"check: running " + path + L": " + FoundText(program, running));
}

void RunLog::Listed(size_t files) const
{
    Line(L"listed: " + std::to_wstring(files) + L" files");
}

void RunLog::ShortcutsSettled(const std::wstring& linkName, const std::vector<EntryStatus>& stayed) const
{
    // One yes or no covers all the places of the shortcut: a single entry in stayed makes it "no",
    // and a failure line for each such entry follows. The extension is added here, so linkName
    // comes without it.
    Line(L"shortcuts " + linkName + L".lnk removed: " + YesNo(stayed.empty()));
    for (const EntryStatus& shortcut : stayed)
        Failure(L"shortcut not removed", shortcut.path, shortcut.status);
}

void RunLog::KeyCannotGoWhole(const RegKeyTreeDeletion& key, const Status& status) const
{
    Failure(L"registry key cannot be removed as a whole", key.Stayed(), status);
}

void RunLog::NotRemoved(const FolderRemovalReport& report) const
{
    for (const RemovalFailure& failure : report.failures)
        Failure(L"not removed", failure.path, failure.status);
    // Entries that wait for the restart go through Failure too, because their status tells why
    // they could not go now. An empty movedTo means the entry waits at its own path; otherwise the
    // line gives both the old path and the new one.
    for (const RemovalFailure& inUse : report.scheduledForRestart)
        Failure(inUse.movedTo.empty()
                    ? L"in use, deleted at the next restart"
                    : L"in use, moved to " + inUse.movedTo + L" and deleted from there at the next restart",
                inUse.path, inUse.status);
    for (const RemovalFailure& inUse : report.leftInUse)
        Failure(L"in use outside a safe place, not removed (others could change its path before a restart)", inUse.path,
                inUse.status);
    for (const RemovalFailure& unlisted : report.notListed) {
        // An Ok status means the entry was merely left, so there is no error to print. Any other
        // status belongs to a removal that failed because of unlisted entries inside.
        if (unlisted.status.Ok())
            Line(L"an entry that was not listed (made since, or not shown by the system), left: " + unlisted.path);
        else
            Failure(L"not removed, holds entries that were not listed", unlisted.path, unlisted.status);
    }
}

void RunLog::Removal(const FolderRemovalReport& report, const KeptForLast& startedUninstaller) const
{
    // The started uninstaller's move or hold comes before the counts, and the single leftovers
    // after them, so the log goes from the special case to the sum to the details.
    if (startedUninstaller.moved.IsValid())
        Line(L"the started uninstaller moved to " + startedUninstaller.movedTo);
    // Written as a failure to carry the status that explains the hold, though the text promises a
    // later deletion.
    if (startedUninstaller.HeldInPlace())
        Failure(L"the started uninstaller cannot leave the install folder while its caller runs; held, and "
                L"deleted with its folders once the caller has ended",
                startedUninstaller.realPath, startedUninstaller.HeldBecause());
    // Files alone have a total to compare with: 118 removed of 120 listed reads "removed: 118 of
    // 120 files", while folders and links are plain counts.
    Line(L"removed: " + std::to_wstring(report.filesRemoved) + L" of " + std::to_wstring(report.filesListed)
         + L" files, " + std::to_wstring(report.foldersRemoved) + L" folders, " + std::to_wstring(report.linksRemoved)
         + L" links");
    NotRemoved(report);
    if (startedUninstaller.leftInPlace)
        Line(L"kept for a second run, as the install record names it: " + startedUninstaller.realPath);
}

void RunLog::RecordRemoved(const std::wstring& keyPath, const RegKeyTreeDeletion& key, const Status& deleted) const
{
    // On failure the path comes from key.Stayed(), not keyPath, so the line names what the
    // deletion object reports as left.
    if (deleted.Ok())
        Line(L"registry key " + keyPath + L" removed: yes");
    else
        Failure(L"registry key not removed", key.Stayed(), deleted);
}

void RunLog::RecordKept(const std::wstring& keyPath) const
{
    Line(L"registry key " + keyPath + L" kept: something stays; run the uninstaller again to finish");
}

void RunLog::AfterCaller(bool ended, const FolderRemovalReport& after) const
{
    // Nothing waits here: ended arrives as a flag, so the 30 seconds in the text must agree with
    // the limit used where the wait is made. A nonzero count of removed files is read as the
    // started uninstaller being deleted, so the report passed in must cover this last step and not
    // the main removal.
    Line(L"after the caller " + std::wstring(ended ? L"ended" : L"did not end within 30 seconds")
         + L": the started uninstaller deleted: " + YesNo(after.filesRemoved != 0) + L"; folders removed after it: "
         + std::to_wstring(after.foldersRemoved));
    NotRemoved(after);
}

}  // namespace derovavuruv
