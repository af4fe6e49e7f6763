#include "engine/running_program.h"

#include "platform/child_entry.h"
#include "platform/entry_open.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/process_image.h"
#include "platform/process_walk.h"
#include "platform/real_path.h"

#include <vector>

namespace derovavuruv {
namespace {

constexpr DWORD kIdentityAccess = FILE_READ_ATTRIBUTES | SYNCHRONIZE;

constexpr DWORD kTraverseAccess = FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

bool IsNotThereError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

RecordedProgram Found(RecordedProgram::Found found)
{
    RecordedProgram program;
    program.found = found;
    return program;
}

}  // namespace

LauncherFolder LauncherFolder::Open(const std::wstring& launcherPath, const std::wstring& launcherRun)
{
    LauncherFolder folder;
    if (launcherPath.empty() && launcherRun.empty()) {
        folder.m_state = State::NotRecorded;
        return folder;
    }
    if (!IsQualifiedFolderText(launcherPath))
        return folder;
    // Read as the install folder's text is: separators at the end dropped, then the system's reading, which drops
    // a trailing space or dot from the last name. Opened by that path rather than through its parent, which may
    // be the install folder, held by now without delete sharing.
    const std::wstring full = WithoutTrailingSeparators(FullPathOf(WithoutTrailingSeparators(launcherPath)));
    if (full.empty())
        return folder;
    Opened held
        = OpenEntry({nullptr, VerbatimPath(full), kTraverseAccess, kShareAll, AtLink::Follow, EntryKind::Folder});
    if (!held.handle.IsValid()) {
        // Plainly gone only where its parent is a folder that is there and holds no such name; a drive or a
        // parent that is not there says nothing of what runs (and some systems call that "file not found" too).
        const std::wstring parent = ParentFolderOf(full);
        if (IsNotThereError(held.status.error) && !parent.empty()
            && OpenEntry({nullptr, VerbatimPath(parent), kTraverseAccess, kShareAll, AtLink::Follow, EntryKind::Folder})
                   .handle.IsValid())
            folder.m_state = State::Gone;
        return folder;
    }
    const std::wstring real = FinalPathOf(held.handle.Get());
    if (real.empty())
        return folder;
    folder.m_handle = std::move(held.handle);
    folder.m_realPath = real;
    folder.m_state = State::Held;
    return folder;
}

RecordedProgram OpenBelowFolder(HANDLE folder, const std::vector<std::wstring>& names)
{
    if (names.empty())
        return Found(RecordedProgram::Found::Unresolved);
    ScopedHandle current;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        Opened next = OpenEntry({current.IsValid() ? current.Get() : folder, names[i],
                                 last ? kIdentityAccess : FILE_TRAVERSE | SYNCHRONIZE, kShareAll, AtLink::OpenIt,
                                 last ? EntryKind::Any : EntryKind::Folder});
        if (!next.handle.IsValid()) {
            // Not there, or a file where a folder of the way should be: nothing of that name can run from here.
            // Any other refusal leaves the program untold.
            const DWORD error = next.status.error;
            const bool absent = IsNotThereError(error) || (!last && error == ERROR_DIRECTORY);
            return Found(absent ? RecordedProgram::Found::Absent : RecordedProgram::Found::Unresolved);
        }
        current = std::move(next.handle);
    }
    // A folder at the program's name is no program.
    if (IsRealFolder(current.Get()))
        return Found(RecordedProgram::Found::Absent);
    RecordedProgram program = Found(RecordedProgram::Found::There);
    program.file = std::move(current);
    return program;
}

RecordedProgram OpenRecordedLauncher(const LauncherFolder& folder, const std::wstring& launcherRun)
{
    switch (folder.GetState()) {
    case LauncherFolder::State::NotRecorded:
        return Found(RecordedProgram::Found::NotRecorded);
    case LauncherFolder::State::Gone:
        return Found(RecordedProgram::Found::Absent);
    case LauncherFolder::State::Unresolved:
        return Found(RecordedProgram::Found::Unresolved);
    case LauncherFolder::State::Held:
        break;
    }
    std::vector<std::wstring> names;
    if (!RecordedProgramNames(std::wstring(), launcherRun, names))
        return Found(RecordedProgram::Found::Unresolved);
    return OpenBelowFolder(folder.Handle(), names);
}

RecordedProgram OpenRecordedGame(const InstallFolder& folder, const std::wstring& gamePath, const std::wstring& gameRun)
{
    if (gamePath.empty() && gameRun.empty())
        return Found(RecordedProgram::Found::NotRecorded);
    std::vector<std::wstring> names;
    if (!RecordedProgramNames(gamePath, gameRun, names))
        return Found(RecordedProgram::Found::Unresolved);
    switch (folder.GetState()) {
    case InstallFolder::State::Gone:
        return Found(RecordedProgram::Found::Absent);
    case InstallFolder::State::Folder:
        if (folder.Handle() != nullptr && folder.Handle() != INVALID_HANDLE_VALUE)
            return OpenBelowFolder(folder.Handle(), names);
        break;
    case InstallFolder::State::Link: {
        // The link alone goes; the game runs from where it leads.
        Opened target
            = OpenEntry({nullptr, folder.EntryPath(), kTraverseAccess, kShareAll, AtLink::Follow, EntryKind::Folder});
        if (target.handle.IsValid())
            return OpenBelowFolder(target.handle.Get(), names);
        if (IsNotThereError(target.status.error))
            return Found(RecordedProgram::Found::Absent);
        break;
    }
    case InstallFolder::State::Refused:
    case InstallFolder::State::Unreachable:
        break;
    }
    return Found(RecordedProgram::Found::Unresolved);
}

bool IsProgramRunning(HANDLE program)
{
    FileIdentity wanted;
    if (!ReadIdentity(program, wanted).Ok())
        return false;
    const std::wstring programName = LastNameOf(FinalPathOf(program));
    const auto sameName
        = [&](const std::wstring& name) { return !programName.empty() && SamePathText(LastNameOf(name), programName); };
    std::vector<ListedProcess> processes;
    if (!ListProcesses(processes).Ok())
        return false;
    for (const ListedProcess& listed : processes) {
        const Opened process = OpenProcessForQuery(listed.id);
        if (!process.status.Ok()) {
            if (process.status.error == ERROR_ACCESS_DENIED && sameName(listed.exeName))
                return true;
            continue;
        }
        std::wstring imagePath;
        const Opened image = OpenLocalProcessImage(process.handle.Get(), imagePath);
        FileIdentity running;
        if (image.status.Ok() && ReadIdentity(image.handle.Get(), running).Ok()) {
            if (running == wanted)
                return true;
        } else if (!IsGone(image.status) && sameName(imagePath.empty() ? listed.exeName : imagePath)) {
            return true;
        }
    }
    return false;
}

}  // namespace derovavuruv
