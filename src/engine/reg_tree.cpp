#include "engine/reg_tree.h"

#include "framework/scoped_handle.h"

#include <string>
#include <utility>
#include <vector>

namespace derovavuruv {
namespace {

// Every key of the walk is opened relative to its parent's handle and never through a registry link: a link
// below the product's key must not lead the removal into another vendor's keys, and a dangling one must not
// make the walk spin. The 32-bit view is named for a build of another word size; it is where the 32-bit
// installer wrote the key.
// Only what the walk does with a key: list it, read whether it is a link, delete it.
constexpr REGSAM kAccess = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_WOW64_32KEY;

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

// Opens a key without following a link at its name; relative to its parent's handle, so that no name is
// looked up twice. 0, or the Win32 error of the open (key then stays empty).
DWORD OpenKeyItself(HKEY parent, const wchar_t* name, ScopedRegKey& key)
{
    const LONG error = ::RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, kAccess, key.Receive());
    if (error != ERROR_SUCCESS)
        key.Release();
    return static_cast<DWORD>(error);
}

// Opens every key of the tree below an opened key, children before their parent in keys; a link is taken as
// the link and not entered. False when some key cannot be opened for deletion or listed to its end: then
// nothing is deleted, and the key stays as it is.
bool OpenTree(ScopedRegKey top, std::vector<ScopedRegKey>& keys)
{
    // One frame per key being listed, from the top down to the current one: a tree is walked by this list,
    // never by a call per level.
    struct Frame {
        ScopedRegKey key;
        DWORD next = 0;
    };
    std::vector<Frame> path;
    auto enter = [&](ScopedRegKey key) {
        if (IsLink(key.Get()))
            keys.push_back(std::move(key));
        else
            path.push_back({std::move(key), 0});
    };
    enter(std::move(top));
    wchar_t name[256];
    while (!path.empty()) {
        DWORD nameSize = 256;
        const LONG listed
            = ::RegEnumKeyExW(path.back().key.Get(), path.back().next++, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (listed == ERROR_NO_MORE_ITEMS) {
            keys.push_back(std::move(path.back().key));
            path.pop_back();
            continue;
        }
        if (listed != ERROR_SUCCESS)
            return false;
        ScopedRegKey child;
        if (OpenKeyItself(path.back().key.Get(), std::wstring(name, nameSize).c_str(), child) != ERROR_SUCCESS)
            return false;
        enter(std::move(child));
    }
    return true;
}

}  // namespace

bool DeleteRegKeyTree(HKEY root, const std::wstring& keyPath)
{
    if (keyPath.empty())
        return false;
    ScopedRegKey key;
    if (const DWORD error = OpenKeyItself(root, keyPath.c_str(), key))
        return error == ERROR_FILE_NOT_FOUND;
    std::vector<ScopedRegKey> keys;
    if (!OpenTree(std::move(key), keys))
        return false;
    // Every key is held by now; a key another program adds meanwhile makes its parent's deletion fail.
    for (const ScopedRegKey& opened : keys)
        if (!DeleteOpenedKey(opened.Get()))
            return false;
    return true;
}

}  // namespace derovavuruv
