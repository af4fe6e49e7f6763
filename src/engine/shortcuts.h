// Removing the product's shortcuts.
#pragma once

#include "engine/install_folder.h"

#include <string>

namespace derovavuruv {

// Deletes linkName + ".lnk" from the user's desktop, the root of the user's Start menu and the held install
// folder, each independently; a shortcut that is a link is removed as the link. True when none of them is
// there afterwards (also when they never were), false when one stayed. linkName is a
// single name (the worker refuses one with a path in it); nothing else is touched (no Programs subfolder, no
// all-users folder, nothing through a link at the install folder's place).
bool DeleteShortcuts(const InstallFolder& installFolder, const std::wstring& linkName);

}  // namespace derovavuruv
