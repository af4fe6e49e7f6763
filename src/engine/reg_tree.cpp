#include "engine/reg_tree.h"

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

class OpenKey {
public:
    OpenKey(HKEY parent, const wchar_t* name)
    {
        m_error = ::RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, kAccess, &m_key);
        if (m_error != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~OpenKey()
    {
        if (m_key)
            ::RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY Get() const { return m_key; }
    LONG Error() const { return m_error; }

private:
    HKEY m_key = nullptr;
    LONG m_error = ERROR_SUCCESS;
};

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
        OpenKey opened(key, child.c_str());
        if (!opened.Get() || !DeleteKeyAndSubkeys(opened.Get()))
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
    OpenKey key(root, keyPath);
    if (!key.Get())
        return key.Error() == ERROR_FILE_NOT_FOUND;
    return DeleteKeyAndSubkeys(key.Get());
}
