#include "engine/reg_tree.h"

#include "platform/scoped_handle.h"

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
Status DeleteOpenedKey(HKEY key)
{
    static const auto ntDeleteKey = reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    if (!ntDeleteKey)
        return Status::Win32(ERROR_PROC_NOT_FOUND);
    return Status::Native(ntDeleteKey(key));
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

// Every key of the tree below an opened key, children before their parent; a link is taken as the link and not
// entered. Stops at the first key that cannot be opened for deletion or listed to its end.
Status OpenTree(ScopedRegKey top, const std::wstring& topPath, std::vector<ScopedRegKey>& keys,
                std::vector<std::wstring>& paths, std::wstring& stayed)
{
    // One frame per key being listed, from the top down to the current one: a tree is walked by this list,
    // never by a call per level.
    struct Frame {
        ScopedRegKey key;
        std::wstring path;
        DWORD next = 0;
    };
    std::vector<Frame> frames;
    auto enter = [&](ScopedRegKey key, std::wstring path) {
        if (IsLink(key.Get())) {
            keys.push_back(std::move(key));
            paths.push_back(std::move(path));
        } else {
            frames.push_back({std::move(key), std::move(path), 0});
        }
    };
    enter(std::move(top), topPath);
    wchar_t name[256];
    while (!frames.empty()) {
        Frame& frame = frames.back();
        DWORD nameSize = 256;
        const LONG listed
            = ::RegEnumKeyExW(frame.key.Get(), frame.next++, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (listed == ERROR_NO_MORE_ITEMS) {
            keys.push_back(std::move(frame.key));
            paths.push_back(std::move(frame.path));
            frames.pop_back();
            continue;
        }
        if (listed != ERROR_SUCCESS) {
            stayed = frame.path;
            return Status::Win32(static_cast<DWORD>(listed));
        }
        const std::wstring childName(name, nameSize);
        std::wstring childPath = frame.path + L"\\" + childName;
        ScopedRegKey child;
        if (const DWORD error = OpenKeyItself(frame.key.Get(), childName.c_str(), child)) {
            stayed = childPath;
            return Status::Win32(error);
        }
        enter(std::move(child), std::move(childPath));
    }
    return Status{};
}

}  // namespace

Status RegKeyTreeDeletion::Open(HKEY root, const std::wstring& keyPath)
{
    m_keys.clear();
    m_paths.clear();
    m_stayed.clear();
    if (keyPath.empty())
        return Status::Win32(ERROR_INVALID_PARAMETER);
    ScopedRegKey key;
    if (const DWORD error = OpenKeyItself(root, keyPath.c_str(), key)) {
        if (error == ERROR_FILE_NOT_FOUND)
            return Status{};
        m_stayed = keyPath;
        return Status::Win32(error);
    }
    const Status opened = OpenTree(std::move(key), keyPath, m_keys, m_paths, m_stayed);
    if (!opened.Ok()) {
        // Nothing is deleted of a tree that cannot go as a whole.
        m_keys.clear();
        m_paths.clear();
    }
    return opened;
}

Status RegKeyTreeDeletion::Delete()
{
    // Every key is held by now; a key another program adds meanwhile makes its parent's deletion fail.
    for (size_t index = 0; index < m_keys.size(); ++index) {
        const Status deleted = DeleteOpenedKey(m_keys[index].Get());
        if (!deleted.Ok()) {
            m_stayed = m_paths[index];
            return deleted;
        }
    }
    return Status{};
}

Status DeleteRegKeyTree(HKEY root, const std::wstring& keyPath)
{
    RegKeyTreeDeletion deletion;
    const Status opened = deletion.Open(root, keyPath);
    return opened.Ok() ? deletion.Delete() : opened;
}

}  // namespace derovavuruv
