/*
 * Opens an entry for removal, then inspects and deletes it through that one handle; when its
 * information cannot be read, the entry is left in place.
 */
#include "app/file_entry.h"

#include "engine/handle_delete.h"

namespace derovavuruv {

ScopedHandle OpenEntryForRemoval(const std::wstring& path)
{
    return OpenEntry(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true);
}

namespace {

bool ReadInformation(HANDLE entry, BY_HANDLE_FILE_INFORMATION& info)
{
    return GetFileInformationByHandle(entry, &info) != FALSE;
}

}  // namespace

bool HasOtherNames(HANDLE entry)
{
    BY_HANDLE_FILE_INFORMATION info{};
    // An entry that cannot be read counts as having other names, the answer that holds a caller
    // back.
    return !ReadInformation(entry, info) || info.nNumberOfLinks > 1;
}

bool RemoveThroughHandle(HANDLE entry)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return ReadInformation(entry, info) && info.nNumberOfLinks <= 1 && DeleteThroughHandle(entry) == 0;
}

}  // namespace derovavuruv
