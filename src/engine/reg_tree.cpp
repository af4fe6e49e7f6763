#include "engine/reg_tree.h"

#include "framework/scoped_handle.h"
#include "engine/portable/path_text.h"

bool DeleteRegKeyTree(HKEY root, const CString& keyPath)
{
    if (keyPath.IsEmpty())
        return false;

    // Each level opens its key from the root by full path, so only one handle per level is open at a time.
    ScopedRegKey key;
    const LONG opened = ::RegOpenKeyExW(root, keyPath, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, key.Receive());
    if (opened != ERROR_SUCCESS)
        return opened == ERROR_FILE_NOT_FOUND;

    // Index 0 every time: the previous child is gone, and keys that others add or remove meanwhile cannot make
    // the walk skip one.
    wchar_t name[256];
    DWORD nameSize = 256;
    while (::RegEnumKeyExW(key.Get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        const CString child(derovavuruv::JoinPath(keyPath.str(), std::wstring(name, nameSize)));
        if (!DeleteRegKeyTree(root, child))
            return false;
        nameSize = 256;
    }
    key.Close();

    // RegDeleteKeyW has no view argument; the Ex form deletes in the same view the key was opened in.
    return ::RegDeleteKeyExW(root, keyPath, KEY_WOW64_32KEY, 0) == ERROR_SUCCESS;
}
