// Removing the product's shortcuts.
#pragma once

#include "framework/cstring.h"

// Deletes linkName + ".lnk" from the user's desktop, the root of the user's Start menu and installFolder, each
// independently and silently. linkName is used as it is; nothing else is touched (no Programs subfolder, no
// all-users folder).
void DeleteShortcuts(const CString& installFolder, const CString& linkName);
