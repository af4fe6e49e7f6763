#include "platform/handle_delete.h"

#include "platform/entry_open.h"
#include "platform/scoped_handle.h"

#include <atomic>

namespace derovavuruv {
namespace {

// The extended disposition request of Windows 10 1809, spelled out: the program targets older systems too,
// and those headers do not declare it.
constexpr FILE_INFO_BY_HANDLE_CLASS kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosixSemantics = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;
struct DispositionInfoEx {
    DWORD Flags;
};

// Windows 10 1809 and later delete through one call that ignores the read-only flag and frees the name at
// once; older systems and Wine refuse the request, and after the first refusal it is not tried again.
std::atomic<bool> g_extendedDispositionRefused{false};

bool SetDeleteDisposition(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

bool SetAttributes(HANDLE handle, DWORD attributes)
{
    FILE_BASIC_INFO change{};  // zero times: leave them as they are
    change.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &change, sizeof(change)) != FALSE;
}

// The flag belongs to the data, not to this name. It is changed through the handle held if the system allows
// that (Wine asks no access for it, and is the system that needs it: there a handle that may write attributes is
// a file opened for writing, which a read-only file refuses to an ordinary user), else through a handle reopened
// from the one held (the same file, whatever its name leads to by now). It is put back unless this deletion
// took the data's last name: another hard link to the same data keeps it.
DWORD DeleteReadOnly(HANDLE handle, const FILE_BASIC_INFO& original)
{
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof(standard)))
        return ERROR_ACCESS_DENIED;
    const DWORD writable = original.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    ScopedHandle reopened;
    HANDLE attributes = handle;
    if (!SetAttributes(handle, writable)) {
        reopened = ReopenEntry(handle, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, AtLink::OpenIt, EntryKind::Any)
                       .handle;
        attributes = reopened.Get();
        if (!reopened.IsValid() || !SetAttributes(attributes, writable))
            return ERROR_ACCESS_DENIED;
    }
    const bool deleted = SetDeleteDisposition(handle);
    const DWORD deleteError = deleted ? 0 : ::GetLastError();
    if (!deleted || standard.NumberOfLinks > 1)
        SetAttributes(attributes, original.FileAttributes);
    return deleteError;
}

}  // namespace

Status DeleteThroughHandle(HANDLE handle)
{
    if (!g_extendedDispositionRefused.load(std::memory_order_relaxed)) {
        DispositionInfoEx extended{kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly};
        if (::SetFileInformationByHandle(handle, kFileDispositionInfoEx, &extended, sizeof(extended)))
            return Status{};
        const DWORD error = ::GetLastError();
        // Opened for deletion, read-only ignored, and still refused: the system will not delete the file while
        // it is mapped as a running program's image.
        if (error == ERROR_ACCESS_DENIED)
            return Status::Win32(ERROR_USER_MAPPED_FILE);
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION)
            return Status::Win32(error);
        // The file system may refuse POSIX semantics alone (FAT); the plain request still works there.
        if (error != ERROR_NOT_SUPPORTED)
            g_extendedDispositionRefused.store(true, std::memory_order_relaxed);
    }

    if (SetDeleteDisposition(handle))
        return Status{};
    const DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED)
        return Status::Win32(error);

    // Opened for deletion and still refused: either the read-only flag, or the system will not delete the file
    // at all while it is mapped as a running program's image.
    FILE_BASIC_INFO original{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &original, sizeof(original)))
        return Status::Win32(error);
    if (!(original.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return Status::Win32(ERROR_USER_MAPPED_FILE);
    return Status::Win32(DeleteReadOnly(handle, original));
}

void ClearFolderReadOnly(HANDLE folder, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetAttributes(folder, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

bool PosixDeletionRefused()
{
    return g_extendedDispositionRefused.load(std::memory_order_relaxed);
}

bool IsInUseError(DWORD error)
{
    // "Access denied" is not among them: it may be an access list that refuses us, which the restart would
    // not change (a mapped image, refused as "access denied" too, is told apart by DeleteThroughHandle).
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
}

}  // namespace derovavuruv
