// Entries deleted as the system restarts, before any program can hold them: the system keeps the list (the
// pending renames under HKLM\System\CurrentControlSet\Control\Session Manager), so it needs an administrator.
#pragma once

#include "platform/status.h"

#include <string>

namespace derovavuruv {

// Schedules the entry at path (a file, or a folder that is empty by then) for deletion at the next restart.
// Entries go in the order they were scheduled: a folder's content before the folder.
Status DeleteAtRestart(const std::wstring& path);

}  // namespace derovavuruv
