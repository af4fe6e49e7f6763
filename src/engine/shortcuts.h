// Removing the product's shortcuts.
#pragma once

#include "engine/install_folder.h"
#include "platform/status.h"

#include <string>
#include <vector>

namespace derovavuruv {

// Deletes linkName + ".lnk" from the user's desktop, the root of the user's Start menu and the held install
// folder, each independently; a shortcut that is a link is removed as the link. Returns each shortcut that is
// still there afterwards, with its path and why; empty when none is (also when they never were). linkName is a
// single name (the worker refuses one with a path in it); nothing else is touched (no Programs subfolder, no
// all-users folder, nothing through a link at the install folder's place).
std::vector<EntryStatus> DeleteShortcuts(const InstallFolder& installFolder, const std::wstring& linkName);

}  // namespace derovavuruv
