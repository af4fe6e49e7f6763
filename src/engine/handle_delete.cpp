#include "engine/handle_delete.h"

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

}  // namespace

DWORD DeleteThroughHandle(HANDLE handle)
{
    if (!g_extendedDispositionRefused.load(std::memory_order_relaxed)) {
        DispositionInfoEx extended{kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly};
        if (::SetFileInformationByHandle(handle, kFileDispositionInfoEx, &extended, sizeof(extended)))
            return 0;
        const DWORD error = ::GetLastError();
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION)
            return error;
        // The file system may refuse POSIX semantics alone (FAT); the plain request still works there.
        if (error != ERROR_NOT_SUPPORTED)
            g_extendedDispositionRefused.store(true, std::memory_order_relaxed);
    }

    if (SetDeleteDisposition(handle))
        return 0;
    const DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED)
        return error;

    // Read-only refuses deletion. The flag belongs to the data, not to this name: cleared for the deletion,
    // it is put back before the handle closes, or another hard link to the same data would lose it.
    FILE_BASIC_INFO original{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &original, sizeof(original))
        || !(original.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return error;
    FILE_BASIC_INFO change{};  // zero times: leave them as they are
    change.FileAttributes = original.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (change.FileAttributes == 0)
        change.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(handle, FileBasicInfo, &change, sizeof(change)))
        return error;
    const bool deleted = SetDeleteDisposition(handle);
    const DWORD deleteError = deleted ? 0 : ::GetLastError();
    FILE_BASIC_INFO restore{};
    restore.FileAttributes = original.FileAttributes;
    ::SetFileInformationByHandle(handle, FileBasicInfo, &restore, sizeof(restore));
    return deleteError;
}

bool IsInUseError(DWORD error)
{
    // A running program's image refuses deletion with "access denied" rather than a sharing violation.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED
        || error == ERROR_USER_MAPPED_FILE;
}

}  // namespace derovavuruv
