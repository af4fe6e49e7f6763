// Removing a registry key with everything below it.
#pragma once

#include "framework/cstring.h"

#include <windows.h>

// Deletes root\keyPath and all its subkeys, children first, in the 32-bit registry view (where the 32-bit
// installer wrote it). A registry link in the tree (keyPath itself included) is removed as a link; what it
// points to is never touched. True when the key is gone afterwards, also when it never existed; false for an
// empty path (the root is never deleted) or when some key stayed. The first child that cannot be opened or
// removed stops the walk; what was deleted before stays deleted.
bool DeleteRegKeyTree(HKEY root, const CString& keyPath);
