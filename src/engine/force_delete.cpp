#include "engine/force_delete.h"

#include "framework/scoped_handle.h"

#include <windows.h>

bool ForceDeleteFile(const CString& path)
{
    if (::DeleteFileW(path))
        return true;

    const DWORD attributes = ::GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        ::SetFileAttributesW(path, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                                     FILE_ATTRIBUTE_SYSTEM));
        if (::DeleteFileW(path))
            return true;
    }

    // Share mode 0: this succeeds only when nobody else has the file open, and the system then deletes it as
    // the handle closes.
    ScopedHandle file(::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return file.IsValid();
}
