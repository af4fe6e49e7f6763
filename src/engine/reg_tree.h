// Removing a registry key with everything below it.
#pragma once

#include "platform/status.h"
#include "platform/scoped_handle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace derovavuruv {

// The two halves of DeleteRegKeyTree apart, so that whether the key can go is known before anything else is
// let go of, and the key goes only afterwards. The object holds every key of the tree open between them; it
// belongs to the thread that made it.
class RegKeyTreeDeletion {
public:
    // Opens root\keyPath and every key below it for deletion, as DeleteRegKeyTree does. Ok also when the key
    // is not there; otherwise the key that refused, in Stayed().
    Status Open(HKEY root, const std::wstring& keyPath);
    // Deletes the keys opened, children first. Ok when all are gone; otherwise the key that stayed.
    Status Delete();
    // The key that refused or stayed, as a path below root; empty when none did.
    const std::wstring& Stayed() const { return m_stayed; }

private:
    std::vector<ScopedRegKey> m_keys;   // children before their parents
    std::vector<std::wstring> m_paths;  // beside m_keys
    std::wstring m_stayed;
};

// Deletes root\keyPath and all its subkeys, children first, in the 32-bit registry view (where the 32-bit
// installer wrote it). A registry link in the tree (keyPath itself included) is removed as a link; what it
// points to is never touched. Ok when the key is gone afterwards, also when it never existed; an error for an
// empty path (the root is never deleted) or when some key stayed. Every key of the tree is opened for deletion
// before the first is deleted: a key that refuses it leaves the whole tree as it was, so that the install
// record stays whole and a later run can still find it.
Status DeleteRegKeyTree(HKEY root, const std::wstring& keyPath);

}  // namespace derovavuruv
