#include "engine/folder_removal.h"

#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_folder.h"
#include "platform/held_access.h"
#include "engine/parking_folder.h"
#include "platform/real_path.h"
#include "platform/restart_delete.h"
#include "engine/safe_place.h"
#include "platform/portable/path_text.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace derovavuruv {
namespace {

constexpr size_t kNoParent = static_cast<size_t>(-1);

struct ListedFolder {
    size_t parent = kNoParent;
    size_t nameOffset = 0;  // its name in Listing::names; the install folder has none
    size_t nameLength = 0;
    ScopedHandle handle;  // held until the folder is removed; empty for a link
    bool link = false;
    bool canDelete = true;        // false: another program holds it, so it was opened for listing only
    bool holdsScheduled = false;  // something inside is deleted at the next restart
    bool holdsLeftovers = false;  // something inside stays for good
    bool holdsKept = false;       // the file kept for last is inside
    DWORD attributes = 0;         // as listed
};

struct ListedFile {
    std::uint32_t folder;
    std::uint32_t nameOffset;
    std::uint16_t nameLength;
    bool link;  // listed as a link to a file: deleted as the link, never through it
};

// The whole tree as listed: folders in pre-order (the install folder first), files in the order found. Each
// entry is known by its name in its folder, the names back to back: the listing of a large install costs
// little memory, and paths are put together only to report an entry. Files and names grow in blocks, never
// copied to a buffer twice as large, so that the peak stays near what is held.
struct Listing {
    std::wstring rootPath;
    HeldPlace rootPlace;
    std::wstring rootNativeName;  // read only where the system follows links (see DeleteChild)
    std::vector<ListedFolder> folders;
    std::deque<ListedFile> files;
    std::deque<wchar_t> names;

    std::wstring Name(size_t offset, size_t length) const
    {
        const auto first = names.begin() + static_cast<std::ptrdiff_t>(offset);
        return std::wstring(first, first + static_cast<std::ptrdiff_t>(length));
    }
    std::wstring FileName(const ListedFile& file) const { return Name(file.nameOffset, file.nameLength); }
    std::wstring FolderName(const ListedFolder& folder) const { return Name(folder.nameOffset, folder.nameLength); }
    HANDLE FolderOf(const ListedFile& file) const { return folders[file.folder].handle.Get(); }

    // Walked up by parent index, never by a call per level: a chain can be deeper than any stack.
    std::wstring FolderPath(size_t index) const
    {
        std::vector<size_t> chain;
        for (; folders[index].parent != kNoParent; index = folders[index].parent)
            chain.push_back(index);
        std::wstring path = rootPath;
        for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
            // As JoinName joins, but in place: a copy per level would cost the depth squared.
            if (path.empty() || path.back() != L'\\')
                path += L'\\';
            const ListedFolder& folder = folders[*level];
            const auto first = names.begin() + static_cast<std::ptrdiff_t>(folder.nameOffset);
            path.append(first, first + static_cast<std::ptrdiff_t>(folder.nameLength));
        }
        return path;
    }
    std::wstring FilePath(const ListedFile& file) const { return JoinName(FolderPath(file.folder), FileName(file)); }

    size_t AddName(const wchar_t* name, size_t length)
    {
        const size_t offset = names.size();
        names.insert(names.end(), name, name + length);
        return offset;
    }
};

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

// Where the system follows links: 0 when what the handle is open on lies below the install folder by its native
// name. ERROR_CANT_RESOLVE_FILENAME when the system cannot name it (Wine beyond the length of a Linux path, as a
// chain of folders made one inside the other can reach): it cannot be shown to lie inside, so it is left and
// reported as such, not as a link.
DWORD NativePlaceError(HANDLE entry, const std::wstring& rootNativeName)
{
    const std::wstring name = NativeNameOf(entry);
    if (name.empty())
        return ERROR_CANT_RESOLVE_FILENAME;
    return NativeNameLiesBelow(name, rootNativeName) ? 0 : kErrorLedElsewhere;
}

// Opens a subfolder by its name inside its held parent, without following a link there, and holds it; false
// (with the error) when it cannot be opened or, where the system follows links, leads out of the install folder
// or cannot be placed.
// That check reads the native name, one question, as for each file: the real path in Win32 form would also ask
// for the drive letter, which Wine answers by looking up every drive's name.
bool HoldFolder(HANDLE parent, const std::wstring& name, const std::wstring& rootNativeName, ListedFolder& listed,
                DWORD& error)
{
    Opened held = OpenEntry({parent, name, kHeldFolderAccess, kHeldFolderShare, AtLink::OpenIt, EntryKind::Folder});
    listed.handle = std::move(held.handle);
    listed.canDelete = listed.handle.IsValid();
    if (!listed.handle.IsValid()) {
        error = held.status.error;
        if (IsInUseError(error))
            listed.handle
                = OpenEntry({parent, name, kListOnlyAccess, kHeldFolderShare, AtLink::OpenIt, EntryKind::Folder}).handle;
        if (!listed.handle.IsValid())
            return false;
    }
    if (IsLink(listed.handle.Get())) {
        // Became a link since the listing read its parent: removed as a link, never entered.
        listed.handle.Close();
        listed.link = true;
    } else if (!SystemOpensLinksThemselves()) {
        // Replaced by a link since the listing, on a system that followed it, or not to be placed at all.
        if (const DWORD placeError = NativePlaceError(listed.handle.Get(), rootNativeName)) {
            listed.handle.Close();
            error = placeError;
            return false;
        }
    }
    return true;
}

Listing ListTree(ScopedHandle root, const HeldPlace& rootPlace, bool rootCanDelete, FolderRemovalReport& report)
{
    Listing listing;
    listing.rootPath = rootPlace.realPath;
    listing.rootPlace = rootPlace;
    if (!SystemOpensLinksThemselves())
        listing.rootNativeName = NativeNameOf(root.Get());
    ListedFolder top;
    FILE_BASIC_INFO rootBasic{};
    if (::GetFileInformationByHandleEx(root.Get(), FileBasicInfo, &rootBasic, sizeof(rootBasic)))
        top.attributes = rootBasic.FileAttributes;
    top.handle = std::move(root);
    top.canDelete = rootCanDelete;
    listing.folders.push_back(std::move(top));

    // One frame per folder being listed, from the install folder down to the current one.
    struct Entry {
        size_t nameOffset;
        size_t nameLength;
        DWORD attributes;
    };
    struct Frame {
        size_t folder;
        std::wstring names;
        std::vector<Entry> entries;
        size_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](size_t folder) {
        Frame frame{folder, {}, {}, 0};
        const DWORD error
            = ListEntries(listing.folders[folder].handle.Get(), [&](const wchar_t* name, size_t length, DWORD attributes) {
                  frame.entries.push_back({frame.names.size(), length, attributes});
                  frame.names.append(name, length);
              }).error;
        if (error) {
            AddFailure(report, listing.FolderPath(folder), error);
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
        const Entry entry = frame.entries[frame.next++];
        const wchar_t* name = frame.names.data() + entry.nameOffset;
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            listing.files.push_back({static_cast<std::uint32_t>(parent),
                                     static_cast<std::uint32_t>(listing.AddName(name, entry.nameLength)),
                                     static_cast<std::uint16_t>(entry.nameLength),
                                     (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
            continue;
        }
        ListedFolder listed;
        listed.parent = parent;
        listed.nameOffset = listing.AddName(name, entry.nameLength);
        listed.nameLength = entry.nameLength;
        listed.attributes = entry.attributes;
        if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            listed.link = true;
            listing.folders.push_back(std::move(listed));
            continue;
        }
        DWORD error = 0;
        if (!HoldFolder(listing.folders[parent].handle.Get(), std::wstring(name, entry.nameLength), listing.rootNativeName,
                        listed, error)) {
            AddFailure(report, JoinName(listing.FolderPath(parent), std::wstring(name, entry.nameLength)), error);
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
DWORD DeleteCheckedEntry(const std::wstring& path, const HeldPlace& container)
{
    const Opened opened = OpenEntry({nullptr, path, kEntryDeleteAccess, kShareAll, AtLink::OpenIt, EntryKind::File});
    const ScopedHandle& entry = opened.handle;
    if (!entry.IsValid())
        return opened.status.error;
    if (!LiesInside(entry.Get(), container))
        return kErrorLedElsewhere;
    return DeleteThroughHandle(entry.Get()).error;
}

// The link at the install folder's own place, as the link: its parent folder is where it must lie.
DWORD DeleteLinkAt(const std::wstring& path)
{
    const Opened parent = OpenEntry({nullptr, ParentFolderOf(path), FILE_READ_ATTRIBUTES, kShareAll, AtLink::Follow});
    if (!parent.status.Ok())
        return parent.status.error;
    HeldPlace container;
    if (const Status placed = ReadPlace(parent.handle.Get(), container); !placed.Ok())
        return placed.error;
    const Opened opened = OpenEntry({nullptr, path, kEntryDeleteAccess, kShareAll});
    const ScopedHandle& link = opened.handle;
    if (!link.IsValid())
        return opened.status.error;
    // Only the link itself goes: a handle on what it points to (as systems that ignore
    // FILE_FLAG_OPEN_REPARSE_POINT give) is left alone.
    if (!IsLink(link.Get()) || !LiesInside(link.Get(), container))
        return kErrorLedElsewhere;
    return DeleteThroughHandle(link.Get()).error;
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
    const DWORD error = DeleteCheckedEntry(JoinName(folder.realPath, name), folder);
    return IsGone(error) ? 0 : error;
}

// Deletes the file called name inside the held folder, in the fewest calls the system allows soundly:
// - where it deletes with POSIX semantics (Windows 10 1809 and later), open, delete through the handle, close:
//   the name goes at once even while another program holds the file with delete sharing, so its folder can go;
// - where it does not (older Windows), the open itself deletes it (FILE_DELETE_ON_CLOSE) as the handle closes,
//   which is all a deletion through the handle could do there;
// - where it follows a link to a file even under FILE_OPEN_REPARSE_POINT (Wine), the handle is first checked
//   by its native name to lie inside the install folder.
// Where the open refuses to delete (a read-only file, a running program's image) the file is opened plainly
// and deleted through the handle, which is left open in entry for what comes next (the parking folder).
DWORD DeleteChild(HANDLE folder, const std::wstring& name, const std::wstring& rootNativeName, ScopedHandle& entry)
{
    const bool opensLinksThemselves = SystemOpensLinksThemselves();
    if (opensLinksThemselves && PosixDeletionRefused()) {
        EntryOpen deleteOnClose{folder, name, DELETE, kShareAll, AtLink::OpenIt, EntryKind::File};
        deleteOnClose.deleteOnClose = true;
        const Opened deleting = OpenEntry(deleteOnClose);
        if (deleting.status.Ok())
            return 0;
        if (IsGone(deleting.status.error) || deleting.status.error == ERROR_SHARING_VIOLATION)
            return deleting.status.error;
    }
    Opened opened = OpenEntry({folder, name, kEntryDeleteAccess, kShareAll});
    entry = std::move(opened.handle);
    if (!entry.IsValid())
        return opened.status.error;
    if (!opensLinksThemselves) {
        if (const DWORD placeError = NativePlaceError(entry.Get(), rootNativeName)) {
            entry.Close();
            return placeError;
        }
    }
    return DeleteThroughHandle(entry.Get()).error;
}

// A link found in the listing, by its name inside its held parent: the link itself goes. A handle on what it
// points to (as systems that ignore FILE_OPEN_REPARSE_POINT give, Wine among them) is left alone: links are
// few, so each one's handle is also checked by its real path to lie inside the install folder.
DWORD DeleteLinkIn(HANDLE folder, const std::wstring& name, const HeldPlace& root)
{
    const Opened opened = OpenEntry({folder, name, kEntryDeleteAccess, kShareAll});
    const ScopedHandle& entry = opened.handle;
    if (!entry.IsValid())
        return opened.status.error;
    return IsLink(entry.Get()) && LiesInside(entry.Get(), root) ? DeleteThroughHandle(entry.Get()).error : kErrorLedElsewhere;
}

// An entry in use (inUse: the error that said so) waits for the restart where no one else can change its
// path: moved into the parking folder through its handle (when it could be opened for deletion and the folder
// deletes at the restart), else where it
// is if only administrators can change that path; otherwise it stays. parentFolder is the listed folder that
// holds it.
void SettleInUse(Listing& listing, size_t parentFolder, const std::wstring& path, HANDLE entry, DWORD inUse,
                 ParkingFolder* parking, FolderRemovalReport& report)
{
    std::wstring movedTo;
    if (entry && parking && parking->DeletesAtRestart() && parking->MoveIn(entry, movedTo) == 0) {
        const Status scheduled = parking->DeleteAtRestart(movedTo);
        if (scheduled.Ok())
            report.scheduledForRestart.push_back({path, inUse, movedTo});
        else
            report.failures.push_back({path, scheduled.error, movedTo});
        return;
    }
    // The install folder's parent holds the topmost entry that may be scheduled (the install folder itself).
    if (OnlyAdministratorsCanChange(path, ParentFolderOf(listing.rootPath))) {
        const Status scheduled = DeleteAtRestart(path);
        if (scheduled.Ok()) {
            report.scheduledForRestart.push_back({path, inUse, {}});
            MarkScheduled(listing, parentFolder);
            return;
        }
        AddFailure(report, path, scheduled.error);
    } else {
        report.leftInUse.push_back({path, inUse, {}});
    }
    MarkLeftovers(listing, parentFolder);
}

// Deletes one listed file through its held folder and settles what happened: counted, waiting for the
// restart, or reported.
void RemoveFile(Listing& listing, const ListedFile& file, ParkingFolder* parking, FolderRemovalReport& report)
{
    ScopedHandle entry;
    const DWORD error = file.link ? DeleteLinkIn(listing.FolderOf(file), listing.FileName(file), listing.rootPlace)
                                  : DeleteChild(listing.FolderOf(file), listing.FileName(file), listing.rootNativeName, entry);
    if (error == 0) {
        ++report.filesRemoved;
    } else if (IsGone(error)) {
        // Already gone: the install folder's shortcut, removed with the other shortcuts, or a run before.
    } else if (IsInUseError(error)) {
        SettleInUse(listing, file.folder, listing.FilePath(file), entry.Get(), error, parking, report);
    } else {
        AddFailure(report, listing.FilePath(file), error);
        MarkLeftovers(listing, file.folder);
    }
}

// The file kept for last, split once into its folder and its name: only a file of that name costs a path.
class KeptFile {
public:
    explicit KeptFile(const KeptForLast* last)
    {
        if (!last)
            return;
        const size_t slash = last->realPath.rfind(L'\\');
        if (slash == std::wstring::npos)
            return;
        m_folder = last->realPath.substr(0, slash);
        m_name = last->realPath.substr(slash + 1);
    }
    bool Is(const Listing& listing, const ListedFile& file) const
    {
        return !m_name.empty() && file.nameLength == m_name.size() && SamePathText(listing.FileName(file), m_name)
            && SamePathText(listing.FolderPath(file.folder), m_folder);
    }

private:
    std::wstring m_folder;
    std::wstring m_name;
};

// Every listed file but the one kept for last; its index, or the count of files when there is none.
size_t RemoveFiles(Listing& listing, const FolderRemovalCallbacks& callbacks, ParkingFolder* parking,
                   const KeptForLast* last, FolderRemovalReport& report)
{
    const size_t total = listing.files.size();
    const KeptFile keptFile(last);
    size_t kept = total;
    for (size_t index = 0; index < total; ++index) {
        const ListedFile& file = listing.files[index];
        if (kept == total && keptFile.Is(listing, file)) {
            kept = index;
            MarkKept(listing, file.folder);
        } else {
            RemoveFile(listing, file, parking, report);
        }
        if (callbacks.fileHandled)
            callbacks.fileHandled(index + 1, total);
    }
    return kept;
}

// The file kept for last: deleted if the system allows it while its program runs, else moved to the parking
// folder and kept open for its deletion there, else settled like any entry in use.
void RemoveKept(Listing& listing, size_t index, ParkingFolder* parking, KeptForLast& last, FolderRemovalReport& report)
{
    const ListedFile& file = listing.files[index];
    ScopedHandle entry = OpenEntry({listing.FolderOf(file), listing.FileName(file), kEntryDeleteAccess, kShareAll}).handle;
    if (entry.IsValid() && (SystemOpensLinksThemselves() || LiesInside(entry.Get(), listing.rootPlace))) {
        const DWORD error = DeleteThroughHandle(entry.Get()).error;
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
    RemoveFile(listing, file, parking, report);
}

DWORD DeleteListedLink(const Listing& listing, const ListedFolder& link)
{
    return DeleteLinkIn(listing.folders[link.parent].handle.Get(), listing.FolderName(link), listing.rootPlace);
}

// Where a folder's read-only flag keeps its entries from going (Wine), it is cleared before anything goes. Wine
// cannot set the flag on a folder again, so one that stays afterwards stays writable: it was to go anyway.
void OpenReadOnlyFolders(Listing& listing)
{
    for (ListedFolder& folder : listing.folders)
        if (!folder.link && folder.handle.IsValid())
            ClearFolderReadOnly(folder.handle.Get(), folder.attributes);
}

// Deepest first. The folders that hold the file kept for last wait for a pass of their own, after it.
void RemoveFolders(Listing& listing, ParkingFolder* parking, bool keptPass, FolderRemovalReport& report)
{
    for (size_t index = listing.folders.size(); index-- > 0;) {
        ListedFolder& folder = listing.folders[index];
        if (folder.holdsKept != keptPass)
            continue;
        if (folder.link) {
            const DWORD error = DeleteListedLink(listing, folder);
            if (error == 0) {
                ++report.linksRemoved;
            } else if (!IsGone(error)) {
                AddFailure(report, listing.FolderPath(index), error);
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
            const std::wstring path = listing.FolderPath(index);
            const Status scheduled = DeleteAtRestart(path);
            if (scheduled.Ok()) {
                report.scheduledForRestart.push_back({path, ERROR_DIR_NOT_EMPTY, {}});
                MarkScheduled(listing, folder.parent);
            } else {
                AddFailure(report, path, scheduled.error);
                MarkLeftovers(listing, folder.parent);
            }
            continue;
        }
        const DWORD error = folder.canDelete ? DeleteThroughHandle(folder.handle.Get()).error : ERROR_SHARING_VIOLATION;
        // Not empty though everything listed in it went: a file deleted while another program holds it with
        // delete sharing keeps its name until that program lets go of it, where deletion is not POSIX-style
        // (Wine, Windows before 10 1809). The folder is in use as that file is, and waits for the restart.
        if (error == 0) {
            ++report.foldersRemoved;
        } else if (IsInUseError(error) || error == ERROR_DIR_NOT_EMPTY) {
            SettleInUse(listing, folder.parent, listing.FolderPath(index),
                        folder.canDelete ? folder.handle.Get() : nullptr, error, parking, report);
        } else {
            AddFailure(report, listing.FolderPath(index), error);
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
    Listing listing = ListTree(folder.TakeHandle(), folder.Place(), canDelete, report);
    report.filesListed = listing.files.size();
    if (callbacks.listed)
        callbacks.listed(report.filesListed);
    // The install folder is judged once more where it was judged, now that the listing is told and before
    // anything goes: moved away meanwhile, it is no longer what was judged, and nothing in it is touched.
    if (!IsStillAt(listing.folders[0].handle.Get(), listing.rootPath)) {
        AddFailure(report, listing.rootPath, kErrorLedElsewhere);
        for (ListedFolder& listed : listing.folders)
            listed.holdsLeftovers = true;
        for (size_t handled = 1; handled <= listing.files.size(); ++handled)
            if (callbacks.fileHandled)
                callbacks.fileHandled(handled, listing.files.size());
        if (callbacks.filesDone)
            callbacks.filesDone();
        RemoveFolders(listing, parking, false, report);
        return report;
    }
    OpenReadOnlyFolders(listing);
    const size_t kept = RemoveFiles(listing, callbacks, parking, last, report);
    if (callbacks.filesDone)
        callbacks.filesDone();
    RemoveFolders(listing, parking, false, report);
    if (kept < listing.files.size()) {
        if (callbacks.keptMayGo && !callbacks.keptMayGo(report)) {
            last->leftInPlace = true;
            return report;
        }
        RemoveKept(listing, kept, parking, *last, report);
        RemoveFolders(listing, parking, true, report);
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
    const ScopedHandle folder = OpenEntry({nullptr, VerbatimPath(full), FILE_READ_ATTRIBUTES, kShareAll, AtLink::Follow}).handle;
    HeldPlace place;
    if (!folder.IsValid() || !ReadPlace(folder.Get(), place).Ok())
        return 0;
    return DeleteNamedEntry(place, name);
}

}  // namespace derovavuruv
