// Run mode's first step: the private copy leaves nothing behind on the disk.
#pragma once

namespace derovavuruv {

// When this process is the private copy (its image really is "~un.bin" in the private folder inside the real
// %TEMP%, or in a fresh folder beside it), schedules the copy and then its folder for deletion at the next
// restart. A program started with the run switch from anywhere else schedules nothing. True when both were
// scheduled.
bool ScheduleCopyRemovalAtRestart();

}  // namespace derovavuruv
