// The tree of the held install folder as the removal takes it: every folder held from the install folder down,
// every file known by its name inside its held folder, and what the removal has found out about each folder so
// far (its marks).
//
// How it stays inside: each folder is opened by its single name relative to its held parent without following
// a link there, and held without delete sharing until it is removed, so that no folder of the tree can be
// renamed or replaced by a link while the removal runs. Where the system follows a link even so (Wine), each
// folder's native name is checked to lie below the install folder before it is entered. A link is listed as a
// link and never entered.
//
// Ownership: the listing owns the folders' handles; movable, not copyable. Used by the thread that runs the
// removal.
#pragma once

#include "platform/real_path.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace derovavuruv {

constexpr size_t kNoParent = static_cast<size_t>(-1);

struct ListedFolder {
    size_t parent = kNoParent;
    size_t nameOffset = 0;  // its name in the listing's names; the install folder has none
    size_t nameLength = 0;
    ScopedHandle handle;  // held until the folder is removed; empty for a link
    bool link = false;
    bool canDelete = true;  // false: another program holds it, so it was opened for listing only
    DWORD attributes = 0;   // as listed
};

struct ListedFile {
    std::uint32_t folder;
    std::uint32_t nameOffset;
    std::uint16_t nameLength;
    bool link;  // listed as a link to a file: deleted as the link, never through it
};

// What a folder holds, found out as the removal goes. A mark on a folder is a mark on every folder above it.
enum class FolderMark {
    Scheduled,  // something inside is deleted at the next restart
    Leftovers,  // something inside stays for good
    Kept,       // the file kept for last is inside
};

// The whole tree as listed: folders in pre-order (the install folder first), files in the order found, a
// folder's content before its parent's next entry. Each entry is known by its name in its folder, the names
// back to back: the listing of a large install costs little memory, and paths are put together only to report
// an entry. Files and names grow in blocks, never copied to a buffer twice as large, so that the peak stays
// near what is held.
class InstallListing {
public:
    // Lists the tree below root, the held install folder at rootPlace; the listing holds root from now on.
    // rootCanDelete: root was opened for deletion. A folder that cannot be held is left out and its parent
    // marked as holding leftovers; one that cannot be listed is marked so itself. Both are in Failures().
    static InstallListing List(ScopedHandle root, const HeldPlace& rootPlace, bool rootCanDelete);

    InstallListing(InstallListing&&) = default;
    InstallListing& operator=(InstallListing&&) = default;

    const HeldPlace& RootPlace() const { return m_rootPlace; }
    const std::wstring& RootPath() const { return m_rootPlace.realPath; }
    // Read only where the system follows links (see held_folder.h); empty elsewhere.
    const std::wstring& RootNativeName() const { return m_rootNativeName; }

    size_t FolderCount() const { return m_folders.size(); }
    ListedFolder& Folder(size_t index) { return m_folders[index]; }
    const ListedFolder& Folder(size_t index) const { return m_folders[index]; }
    size_t FileCount() const { return m_files.size(); }
    const ListedFile& File(size_t index) const { return m_files[index]; }
    HANDLE FolderOf(const ListedFile& file) const { return m_folders[file.folder].handle.Get(); }

    std::wstring FileName(const ListedFile& file) const { return Name(file.nameOffset, file.nameLength); }
    std::wstring FolderName(const ListedFolder& folder) const { return Name(folder.nameOffset, folder.nameLength); }
    // Full paths, verbatim, from the install folder's real path: for reports only, never to open anything.
    std::wstring FolderPath(size_t index) const;
    std::wstring FilePath(const ListedFile& file) const;

    // Marks folder and every folder above it; kNoParent marks nothing.
    void Mark(FolderMark mark, size_t folder);
    bool Has(FolderMark mark, size_t folder) const { return Marks(mark)[folder]; }
    // Marks every folder at once, as when the install folder is no longer where it was judged.
    void MarkAll(FolderMark mark);

    // The folders that could not be listed or held, in the order met.
    const std::vector<EntryStatus>& Failures() const { return m_failures; }

private:
    InstallListing() = default;

    std::wstring Name(size_t offset, size_t length) const;
    size_t AddName(const wchar_t* name, size_t length);
    size_t AddFolder(ListedFolder folder);
    void Fail(size_t parent, const std::wstring& path, const Status& status);
    std::vector<bool>& Marks(FolderMark mark) { return m_marks[static_cast<size_t>(mark)]; }
    const std::vector<bool>& Marks(FolderMark mark) const { return m_marks[static_cast<size_t>(mark)]; }

    HeldPlace m_rootPlace;
    std::wstring m_rootNativeName;
    std::vector<ListedFolder> m_folders;
    std::vector<bool> m_marks[3];  // one bit per folder for each FolderMark
    std::deque<ListedFile> m_files;
    std::deque<wchar_t> m_names;
    std::vector<EntryStatus> m_failures;
};

}  // namespace derovavuruv
