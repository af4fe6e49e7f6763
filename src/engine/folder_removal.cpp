#include "engine/folder_removal.h"

#include "engine/handle_delete.h"
#include "engine/held_access.h"
#include "engine/parking_folder.h"
#include "engine/real_path.h"
#include "engine/safe_place.h"

#include <cstdint>
#include <utility>

namespace derovavuruv {
namespace {

constexpr size_t kNoParent = static_cast<size_t>(-1);

struct ListedFolder {
    std::wstring path;  // verbatim, checked against its handle when it was listed
    size_t parent = kNoParent;
    ScopedHandle handle;  // held until the folder is removed; empty for a link
    bool link = false;
    bool canDelete = true;        // false: another program holds it, so it was opened for listing only
    bool holdsScheduled = false;  // something inside is deleted at the next restart
    bool holdsLeftovers = false;  // something inside stays for good
    bool holdsKept = false;       // the file kept for last is inside
};

struct ListedFile {
    size_t folder;
    size_t nameOffset;
    size_t nameLength;
};

struct DirectoryEntry {
    std::wstring name;
    DWORD attributes;
};

// The whole tree as listed: folders in pre-order (the install folder first), files in the order found, their
// names back to back in one buffer so that a large install costs little memory.
struct Listing {
    std::vector<ListedFolder> folders;
    std::vector<ListedFile> files;
    std::wstring names;

    std::wstring FilePath(const ListedFile& file) const
    {
        return folders[file.folder].path + L'\\' + names.substr(file.nameOffset, file.nameLength);
    }
};

// Every entry of a held folder, read through its handle ("." and ".." left out): no path is looked up again.
DWORD ReadEntries(HANDLE folder, std::vector<DirectoryEntry>& entries)
{
    std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));
    const DWORD bufferSize = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
    FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
    while (::GetFileInformationByHandleEx(folder, request, buffer.data(), bufferSize)) {
        request = FileIdBothDirectoryInfo;
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        for (size_t offset = 0;;) {
            const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
            std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                entries.push_back({std::move(name), info->FileAttributes});
            if (info->NextEntryOffset == 0)
                break;
            offset += info->NextEntryOffset;
        }
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_NO_MORE_FILES ? 0 : error;
}

void AddFailure(FolderRemovalReport& report, const std::wstring& path, DWORD error)
{
    report.failures.push_back({path, error, {}});
}

void MarkLeftovers(Listing& listing, size_t folder)
{
    for (; folder != kNoParent && !listing.folders[folder].holdsLeftovers; folder = listing.folders[folder].parent)
        listing.folders[folder].holdsLeftovers = true;
}

void MarkScheduled(Listing& listing, size_t folder)
{
    for (; folder != kNoParent && !listing.folders[folder].holdsScheduled; folder = listing.folders[folder].parent)
        listing.folders[folder].holdsScheduled = true;
}

void MarkKept(Listing& listing, size_t folder)
{
    for (; folder != kNoParent; folder = listing.folders[folder].parent)
        listing.folders[folder].holdsKept = true;
}

// Opens a folder found in the listing and holds it, if it really lies inside the install folder; false (with
// the error) if not.
bool HoldFolder(const std::wstring& path, const HeldPlace& root, ListedFolder& listed, DWORD& error)
{
    listed.handle = OpenEntry(path, kHeldFolderAccess, kHeldFolderShare, true);
    listed.canDelete = listed.handle.IsValid();
    if (!listed.handle.IsValid()) {
        error = ::GetLastError();
        if (IsInUseError(error))
            listed.handle = OpenEntry(path, kListOnlyAccess, kHeldFolderShare, true);
        if (!listed.handle.IsValid())
            return false;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(listed.handle.Get(), FileAttributeTagInfo, &tag, sizeof(tag))
        && (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Became a link since the listing read its parent: removed as a link, never entered.
        listed.handle.Close();
        listed.link = true;
        return true;
    }
    if (!LiesInside(listed.handle.Get(), root)) {
        listed.handle.Close();
        error = kErrorLedElsewhere;
        return false;
    }
    return true;
}

Listing ListTree(ScopedHandle root, const std::wstring& rootPath, const HeldPlace& rootLocation, bool rootCanDelete,
                 FolderRemovalReport& report)
{
    Listing listing;
    ListedFolder top;
    top.path = rootPath;
    top.handle = std::move(root);
    top.canDelete = rootCanDelete;
    listing.folders.push_back(std::move(top));

    struct Frame {
        size_t folder;
        std::vector<DirectoryEntry> entries;
        size_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](size_t folder) {
        Frame frame{folder, {}, 0};
        if (const DWORD error = ReadEntries(listing.folders[folder].handle.Get(), frame.entries)) {
            AddFailure(report, listing.folders[folder].path, error);
            MarkLeftovers(listing, folder);
        }
        stack.push_back(std::move(frame));
    };
    enter(0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.entries.size()) {
            stack.pop_back();
            continue;
        }
        const size_t parent = frame.folder;
        DirectoryEntry entry = std::move(frame.entries[frame.next++]);
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            listing.files.push_back({parent, listing.names.size(), entry.name.size()});
            listing.names += entry.name;
            continue;
        }
        const std::wstring path = listing.folders[parent].path + L'\\' + entry.name;
        ListedFolder listed;
        listed.path = path;
        listed.parent = parent;
        if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            listed.link = true;
            listing.folders.push_back(std::move(listed));
            continue;
        }
        DWORD error = 0;
        if (!HoldFolder(path, rootLocation, listed, error)) {
            AddFailure(report, path, error);
            MarkLeftovers(listing, parent);
            continue;
        }
        const bool link = listed.link;
        listing.folders.push_back(std::move(listed));
        if (!link)
            enter(listing.folders.size() - 1);
    }
    return listing;
}

// Opens the entry at path itself, checks from that handle that it lies inside the folder at container, and
// deletes it through the handle. 0, or the Win32 error.
DWORD DeleteCheckedEntry(const std::wstring& path, bool folder, const HeldPlace& container)
{
    ScopedHandle entry = OpenEntry(path, kEntryDeleteAccess, kShareAll, folder);
    if (!entry.IsValid())
        return ::GetLastError();
    if (!LiesInside(entry.Get(), container))
        return kErrorLedElsewhere;
    return DeleteThroughHandle(entry.Get());
}

// The link at the install folder's own place, as the link: its parent folder is where it must lie.
DWORD DeleteLinkAt(const std::wstring& path)
{
    const std::wstring parentPath = path.substr(0, path.rfind(L'\\'));
    ScopedHandle parent(::CreateFileW((parentPath.size() == 6 ? parentPath + L"\\" : parentPath).c_str(),
                                      FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    HeldPlace container;
    if (!parent.IsValid() || !ReadPlace(parent.Get(), container))
        return ::GetLastError();
    ScopedHandle link = OpenEntry(path, kEntryDeleteAccess, kShareAll, true);
    if (!link.IsValid())
        return ::GetLastError();
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // Only the link itself goes: a handle on what it points to (as systems that ignore
    // FILE_FLAG_OPEN_REPARSE_POINT give) is left alone.
    if (!::GetFileInformationByHandleEx(link.Get(), FileAttributeTagInfo, &tag, sizeof(tag))
        || !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !LiesInside(link.Get(), container))
        return kErrorLedElsewhere;
    return DeleteThroughHandle(link.Get());
}

bool IsGone(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A single name directly inside a folder whose real path and location are known; never a path of several names.
DWORD DeleteNamedEntry(const HeldPlace& folder, const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"\\/") != std::wstring::npos)
        return ERROR_INVALID_NAME;
    const bool endsInSeparator = !folder.realPath.empty() && folder.realPath.back() == L'\\';
    const DWORD error = DeleteCheckedEntry(folder.realPath + (endsInSeparator ? L"" : L"\\") + name, false, folder);
    return IsGone(error) ? 0 : error;
}

// An entry in use (inUse: the error that said so) waits for the restart where no one else can change its
// path: moved into the parking folder through its handle (when it could be opened for deletion), else where it
// is if only administrators can change that path; otherwise it stays. parentFolder is the listed folder that
// holds it.
void SettleInUse(Listing& listing, size_t parentFolder, const std::wstring& path, HANDLE entry, DWORD inUse,
                 ParkingFolder* parking, FolderRemovalReport& report)
{
    std::wstring movedTo;
    if (entry && parking && parking->MoveIn(entry, movedTo) == 0) {
        if (parking->DeleteAtRestart(movedTo))
            report.scheduledForRestart.push_back({path, inUse, movedTo});
        else
            report.failures.push_back({path, ::GetLastError(), movedTo});
        return;
    }
    // The install folder's parent holds the topmost entry that may be scheduled (the install folder itself).
    const std::wstring& installFolder = listing.folders[0].path;
    if (OnlyAdministratorsCanChange(path, installFolder.substr(0, installFolder.rfind(L'\\')))) {
        if (::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
            report.scheduledForRestart.push_back({path, inUse, {}});
            MarkScheduled(listing, parentFolder);
            return;
        }
        AddFailure(report, path, ::GetLastError());
    } else {
        report.leftInUse.push_back({path, inUse, {}});
    }
    MarkLeftovers(listing, parentFolder);
}

// Opens one listed file itself, checks that it lies inside the install folder, deletes it through that handle
// and settles what happened: counted, waiting for the restart, or reported.
void RemoveFile(Listing& listing, size_t folder, const std::wstring& path, const HeldPlace& root,
                ParkingFolder* parking, FolderRemovalReport& report)
{
    const ScopedHandle entry = OpenEntry(path, kEntryDeleteAccess, kShareAll, false);
    DWORD error = entry.IsValid() ? 0 : ::GetLastError();
    if (error == 0)
        error = LiesInside(entry.Get(), root) ? DeleteThroughHandle(entry.Get()) : kErrorLedElsewhere;
    if (error == 0) {
        ++report.filesRemoved;
    } else if (IsGone(error)) {
        // Already gone: the install folder's shortcut, removed with the other shortcuts, or a run before.
    } else if (IsInUseError(error)) {
        SettleInUse(listing, folder, path, entry.IsValid() && error != kErrorLedElsewhere ? entry.Get() : nullptr,
                    error, parking, report);
    } else {
        AddFailure(report, path, error);
        MarkLeftovers(listing, folder);
    }
}

// Every listed file but the one kept for last; its index, or the count of files when there is none.
size_t RemoveFiles(Listing& listing, const HeldPlace& root, const FolderRemovalCallbacks& callbacks,
                   ParkingFolder* parking, const KeptForLast* last, FolderRemovalReport& report)
{
    const size_t total = listing.files.size();
    size_t kept = total;
    for (size_t index = 0; index < total; ++index) {
        const ListedFile& file = listing.files[index];
        const std::wstring path = listing.FilePath(file);
        if (kept == total && last && SamePathText(path, last->realPath)) {
            kept = index;
            MarkKept(listing, file.folder);
        } else {
            RemoveFile(listing, file.folder, path, root, parking, report);
        }
        if (callbacks.fileHandled)
            callbacks.fileHandled(index + 1, total);
    }
    return kept;
}

// The file kept for last: deleted if the system allows it while its program runs, else moved to the parking
// folder and kept open for its deletion there, else settled like any entry in use.
void RemoveKept(Listing& listing, size_t index, const HeldPlace& root, ParkingFolder* parking, KeptForLast& last,
                FolderRemovalReport& report)
{
    const ListedFile& file = listing.files[index];
    const std::wstring path = listing.FilePath(file);
    ScopedHandle entry = OpenEntry(path, kEntryDeleteAccess, kShareAll, false);
    if (entry.IsValid() && LiesInside(entry.Get(), root)) {
        const DWORD error = DeleteThroughHandle(entry.Get());
        if (error == 0) {
            ++report.filesRemoved;
            return;
        }
        if (IsInUseError(error) && parking && parking->MoveIn(entry.Get(), last.movedTo) == 0) {
            last.moved = std::move(entry);
            return;
        }
    }
    entry.Close();
    last.movedTo.clear();
    RemoveFile(listing, file.folder, path, root, parking, report);
}

// Deepest first. The folders that hold the file kept for last wait for a pass of their own, after it.
void RemoveFolders(Listing& listing, const HeldPlace& root, ParkingFolder* parking, bool keptPass,
                   FolderRemovalReport& report)
{
    for (size_t index = listing.folders.size(); index-- > 0;) {
        ListedFolder& folder = listing.folders[index];
        if (folder.holdsKept != keptPass)
            continue;
        if (folder.link) {
            const DWORD error = DeleteCheckedEntry(folder.path, true, root);
            if (error == 0) {
                ++report.linksRemoved;
            } else if (!IsGone(error)) {
                AddFailure(report, folder.path, error);
                MarkLeftovers(listing, folder.parent);
            }
            continue;
        }
        if (folder.holdsLeftovers) {
            // What stays inside was reported already.
            folder.handle.Close();
            MarkLeftovers(listing, folder.parent);
            continue;
        }
        if (folder.holdsScheduled) {
            // Its content is deleted at the restart, where it is: the folder after it, by the same path, whose
            // folders were found safe with it.
            folder.handle.Close();
            if (::MoveFileExW(folder.path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
                report.scheduledForRestart.push_back({folder.path, ERROR_DIR_NOT_EMPTY, {}});
                MarkScheduled(listing, folder.parent);
            } else {
                AddFailure(report, folder.path, ::GetLastError());
                MarkLeftovers(listing, folder.parent);
            }
            continue;
        }
        const DWORD error = folder.canDelete ? DeleteThroughHandle(folder.handle.Get()) : ERROR_SHARING_VIOLATION;
        if (error == 0) {
            ++report.foldersRemoved;
        } else if (IsInUseError(error)) {
            SettleInUse(listing, folder.parent, folder.path, folder.canDelete ? folder.handle.Get() : nullptr, error,
                        parking, report);
        } else {
            AddFailure(report, folder.path, error);
            MarkLeftovers(listing, folder.parent);
        }
        folder.handle.Close();
    }
}

}  // namespace

FolderRemovalReport RemoveInstallFolder(InstallFolder& folder, const FolderRemovalCallbacks& callbacks,
                                        ParkingFolder* parking, KeptForLast* last)
{
    FolderRemovalReport report;
    switch (folder.GetState()) {
    case InstallFolder::State::Refused:
        return report;
    case InstallFolder::State::Unreachable:
        AddFailure(report, folder.EntryPath(), folder.Error());
        return report;
    case InstallFolder::State::Gone:
        if (callbacks.listed)
            callbacks.listed(0);
        if (callbacks.filesDone)
            callbacks.filesDone();
        return report;
    case InstallFolder::State::Link: {
        if (callbacks.listed)
            callbacks.listed(0);
        if (callbacks.filesDone)
            callbacks.filesDone();
        const DWORD error = DeleteLinkAt(folder.EntryPath());
        if (error == 0)
            ++report.linksRemoved;
        else if (!IsGone(error))
            AddFailure(report, folder.EntryPath(), error);
        return report;
    }
    case InstallFolder::State::Folder:
        break;
    }

    const bool canDelete = folder.CanDeleteNow();
    const HeldPlace root = folder.Place();
    Listing listing = ListTree(folder.TakeHandle(), folder.RealPath(), root, canDelete, report);
    report.filesListed = listing.files.size();
    if (callbacks.listed)
        callbacks.listed(report.filesListed);
    const size_t kept = RemoveFiles(listing, root, callbacks, parking, last, report);
    if (callbacks.filesDone)
        callbacks.filesDone();
    RemoveFolders(listing, root, parking, false, report);
    if (kept < listing.files.size()) {
        RemoveKept(listing, kept, root, parking, *last, report);
        RemoveFolders(listing, root, parking, true, report);
    }
    return report;
}

DWORD DeleteEntryOfInstallFolder(const InstallFolder& folder, const std::wstring& name)
{
    if (folder.GetState() != InstallFolder::State::Folder)
        return 0;
    return DeleteNamedEntry(folder.Place(), name);
}

DWORD DeleteEntryInFolder(const std::wstring& folderPath, const std::wstring& name)
{
    const std::wstring full = FullPathOf(folderPath);
    if (full.empty())
        return ERROR_PATH_NOT_FOUND;
    ScopedHandle folder(::CreateFileW(VerbatimPath(full).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    HeldPlace place;
    if (!folder.IsValid() || !ReadPlace(folder.Get(), place))
        return 0;
    return DeleteNamedEntry(place, name);
}

}  // namespace derovavuruv
