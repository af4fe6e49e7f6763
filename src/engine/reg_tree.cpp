#include "engine/reg_tree.h"

#include "framework/scoped_handle.h"

#include <string>

namespace {

// Every key of the walk is opened relative to its parent's handle and never through a registry link: a link
// below the product's key must not lead the removal into another vendor's keys, and a dangling one must not
// make the walk spin. The 32-bit view is named for a build of another word size; it is where the 32-bit
// installer wrote the key.
constexpr REGSAM kAccess = KEY_ALL_ACCESS | KEY_WOW64_32KEY;

using NtDeleteKeyFunction = LONG(NTAPI*)(HANDLE key);

// Deletes the key a handle is open on, a link as the link itself. RegDeleteKeyExW would look the name up
// again, following a link at it.
bool DeleteOpenedKey(HKEY key)
{
    static const auto ntDeleteKey = reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    return ntDeleteKey && ntDeleteKey(key) == 0;
}

bool IsLink(HKEY key)
{
    DWORD type = REG_NONE;
    return ::RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS
        && type == REG_LINK;
}

// A key opened without following a link at its name; relative to its parent's handle, so that no name is
// looked up twice.
ScopedRegKey OpenKeyItself(HKEY parent, const wchar_t* name, LONG& error)
{
    ScopedRegKey key;
    error = ::RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, kAccess, key.Receive());
    if (error != ERROR_SUCCESS)
        key.Release();
    return key;
}

// Children first, each at index 0 anew: the previous child is gone, and keys that others add or remove
// meanwhile cannot make the walk skip one. A child that can neither be opened nor removed, or that comes back
// at once, ends the walk.
bool DeleteKeyAndSubkeys(HKEY key)
{
    if (IsLink(key))
        return DeleteOpenedKey(key);
    wchar_t name[256];
    std::wstring previous;
    for (;;) {
        DWORD nameSize = 256;
        if (::RegEnumKeyExW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring child(name, nameSize);
        if (child == previous)
            return false;
        LONG error = ERROR_SUCCESS;
        const ScopedRegKey opened = OpenKeyItself(key, child.c_str(), error);
        if (!opened.IsValid() || !DeleteKeyAndSubkeys(opened.Get()))
            return false;
        previous = child;
    }
    return DeleteOpenedKey(key);
}

}  // namespace

bool DeleteRegKeyTree(HKEY root, const CString& keyPath)
{
    if (keyPath.IsEmpty())
        return false;
    LONG error = ERROR_SUCCESS;
    const ScopedRegKey key = OpenKeyItself(root, keyPath, error);
    if (!key.IsValid())
        return error == ERROR_FILE_NOT_FOUND;
    return DeleteKeyAndSubkeys(key.Get());
}
