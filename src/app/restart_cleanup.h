// Run mode's first step: the private copy leaves nothing behind on the disk where it safely can.
#pragma once

namespace derovavuruv {

// When this process is the private copy in the safe place (engine/own_private_folder.h: its image really is
// "~un.bin" in a private folder of the system's temporary folder, which only administrators can change),
// schedules the copy and then its folder for deletion at the next restart. Anywhere else, a copy in the user's
// %TEMP% included, nothing is scheduled: the copy and its folder stay. True when both were scheduled.
bool ScheduleCopyRemovalAtRestart();

}  // namespace derovavuruv
