// Removing a registry key with everything below it.
#pragma once

#include <windows.h>

#include <string>

namespace derovavuruv {

// Deletes root\keyPath and all its subkeys, children first, in the 32-bit registry view (where the 32-bit
// installer wrote it). A registry link in the tree (keyPath itself included) is removed as a link; what it
// points to is never touched. True when the key is gone afterwards, also when it never existed; false for an
// empty path (the root is never deleted) or when some key stayed. Every key of the tree is opened for deletion
// before the first is deleted: a key that refuses it leaves the whole tree as it was, so that the install
// record stays whole and a later run can still find it.
bool DeleteRegKeyTree(HKEY root, const std::wstring& keyPath);

}  // namespace derovavuruv
