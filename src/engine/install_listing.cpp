/*
 * Builds the folder tree depth first with a stack of its own. List adds the root, then reads a
 * folder's entries in full before descending into any of them; files become small records, folders
 * are held through their parent's handle, and both keep their names in one shared store. Indexes
 * tie the parts together: an entry refers to its folder by index, and the marks have a bit at the
 * same index. A failure is recorded and marked up to the root while the listing goes on.
 */
#include "engine/install_listing.h"

#include "platform/child_entry.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"

#include <utility>

namespace derovavuruv {

InstallListing InstallListing::List(ScopedHandle root, const HeldPlace& rootPlace, bool rootCanDelete)
{
    InstallListing listing;
    listing.m_rootPlace = rootPlace;
    // The native name and the attributes are both read through root, so this must come before root
    // is moved into the first folder.
    if (!SystemOpensLinksThemselves())
        listing.m_rootNativeName = NativeNameOf(root.Get());
    ListedFolder top;
    FILE_BASIC_INFO rootBasic{};
    if (::GetFileInformationByHandleEx(root.Get(), FileBasicInfo, &rootBasic, sizeof(rootBasic)))
        top.attributes = rootBasic.FileAttributes;
    top.handle = std::move(root);
    top.canDelete = rootCanDelete;
    listing.AddFolder(std::move(top));

    // One frame per folder being listed, from the install folder down to the current one.
    struct Entry {
        // An offset and not a pointer: names grows while the folder is being listed, and its
        // buffer may move.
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
        const Status listed = ListEntries(listing.m_folders[folder].handle.Get(),
                                          [&](const wchar_t* name, size_t length, DWORD attributes) {
                                              frame.entries.push_back({frame.names.size(), length, attributes});
                                              frame.names.append(name, length);
                                          });
        // Entries delivered before the failure stay in the frame and are still walked; the mark on
        // the folder records that there may be more.
        if (!listed.Ok())
            listing.Fail(folder, listing.FolderPath(folder), listed);
        stack.push_back(std::move(frame));
    };
    enter(0);
    while (!stack.empty()) {
        // This reference, and name below, are good only until enter pushes a frame, which can move
        // the whole stack. That is why enter is the last step of a turn.
        Frame& frame = stack.back();
        if (frame.next == frame.entries.size()) {
            stack.pop_back();
            continue;
        }
        const size_t parent = frame.folder;
        // Advanced before the descent, so that the walk resumes at the next sibling once the
        // child's frame is popped.
        const Entry entry = frame.entries[frame.next++];
        const wchar_t* name = frame.names.data() + entry.nameOffset;
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            listing.m_files.push_back({static_cast<std::uint32_t>(parent),
                                       static_cast<std::uint32_t>(listing.AddName(name, entry.nameLength)),
                                       static_cast<std::uint16_t>(entry.nameLength),
                                       (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
            continue;
        }
        ListedFolder listed;
        listed.parent = parent;
        listed.attributes = entry.attributes;
        listed.link = (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (!listed.link) {
            const std::wstring childName(name, entry.nameLength);
            HeldChild held;
            const Status status
                = HoldChildFolder(listing.m_folders[parent].handle.Get(), childName, listing.m_rootNativeName, held);
            if (!status.Ok()) {
                listing.Fail(parent, JoinName(listing.FolderPath(parent), childName), status);
                continue;
            }
            listed.handle = std::move(held.handle);
            listed.canDelete = held.canDelete;
            // What was listed as a plain folder can prove to be a link once it is held; it is then
            // recorded but not entered.
            listed.link = held.link;
        }
        // Added only once the folder is held, so a folder left out leaves no name behind.
        listed.nameOffset = listing.AddName(name, entry.nameLength);
        listed.nameLength = entry.nameLength;
        const bool link = listed.link;
        // A parent is added before its children, so its index is always the smaller one: going
        // through the indexes backwards meets a folder's content before the folder.
        const size_t index = listing.AddFolder(std::move(listed));
        if (!link)
            enter(index);
    }
    return listing;
}

std::wstring InstallListing::Name(size_t offset, size_t length) const
{
    const auto first = m_names.begin() + static_cast<std::ptrdiff_t>(offset);
    return std::wstring(first, first + static_cast<std::ptrdiff_t>(length));
}

size_t InstallListing::AddName(const wchar_t* name, size_t length)
{
    const size_t offset = m_names.size();
    m_names.insert(m_names.end(), name, name + length);
    return offset;
}

size_t InstallListing::AddFolder(ListedFolder folder)
{
    m_folders.push_back(std::move(folder));
    // Each mark list grows with m_folders, so a folder's index is valid in all three. The push
    // above may move the folders, so no reference to one may be kept across this call.
    for (std::vector<bool>& marks : m_marks)
        marks.push_back(false);
    return m_folders.size() - 1;
}

void InstallListing::Fail(size_t parent, const std::wstring& path, const Status& status)
{
    m_failures.push_back({path, status});
    Mark(FolderMark::Leftovers, parent);
}

// Walked up by parent index, never by a call per level: a chain can be deeper than any stack.
std::wstring InstallListing::FolderPath(size_t index) const
{
    std::vector<size_t> chain;
    // For folder 2 "maps" in folder 1 "data" in the root, chain becomes 2, 1 and is read backwards
    // to give root\data\maps. For the root it stays empty and the result is the root's real path.
    for (; m_folders[index].parent != kNoParent; index = m_folders[index].parent)
        chain.push_back(index);
    std::wstring path = m_rootPlace.realPath;
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        // As JoinName joins, but in place: a copy per level would cost the depth squared.
        if (path.empty() || path.back() != L'\\')
            path += L'\\';
        const ListedFolder& folder = m_folders[*level];
        const auto first = m_names.begin() + static_cast<std::ptrdiff_t>(folder.nameOffset);
        path.append(first, first + static_cast<std::ptrdiff_t>(folder.nameLength));
    }
    return path;
}

std::wstring InstallListing::FilePath(const ListedFile& file) const
{
    return JoinName(FolderPath(file.folder), FileName(file));
}

void InstallListing::Mark(FolderMark mark, size_t folder)
{
    // A marked folder's folders above it are marked already: the walk stops there.
    std::vector<bool>& marks = Marks(mark);
    // With 2 and 3 both inside 1, marking 2 sets 2, 1 and 0; marking 3 afterwards sets 3 and stops
    // at 1. Setting a bit without those above it would make this early stop leave ancestors
    // unmarked.
    for (; folder != kNoParent && !marks[folder]; folder = m_folders[folder].parent)
        marks[folder] = true;
}

void InstallListing::MarkAll(FolderMark mark)
{
    Marks(mark).assign(m_folders.size(), true);
}

}  // namespace derovavuruv
