// Run mode's first step: the private copy leaves nothing behind on the disk where it safely can.
#pragma once

#include "platform/status.h"

namespace derovavuruv {

// When this process is the private copy in the safe place (engine/own_private_folder.h: its image really is
// "~un.bin" in a private folder of the system's temporary folder, which only administrators can change),
// schedules the copy and then its folder for deletion at the next restart. Anywhere else, a copy in the user's
// %TEMP% included, nothing is scheduled: the copy and its folder stay, and that is no failure. The status of
// the first of the two that could not be scheduled; the folder is tried whatever became of the copy.
Status ScheduleCopyRemovalAtRestart();

// When this process is the private copy outside the safe place (the user's %TEMP%), where it and its folder
// stay after the run, removes the copies that earlier runs left there in the same way, so that at most one stays:
// each folder of the private folders' form beside this copy's own that holds nothing but a "~un.bin" file which
// no program runs from. Everything is reached through the held place by its single name, a link neither followed
// nor removed; a folder that holds anything else, or whose copy runs or cannot be deleted, is left as it is.
// Returns how many folders were removed.
size_t RemoveEarlierCopies();

}  // namespace derovavuruv
