// What the window has told the person about programs that hold the install: which ones it named, so that a
// second press of 삭제 while the same programs still run goes on (a program that cannot be closed, such as a
// shell extension loaded by Explorer, must never block the removal for ever), and the names that the message
// of the latest stopped run shows. Kept by the session, written by a worker and read by the dialog after the
// worker's final state: the lock keeps the two threads apart.
#pragma once

#include "engine/holding_programs.h"

#include <mutex>
#include <string>
#include <vector>

namespace derovavuruv {

class HoldingNotice {
public:
    // Whether every one of programs has been named before: the same process, holding the same file.
    bool AllNamed(const std::vector<HoldingProgram>& programs) const;
    // The run stops to name programs: they count as named from now on, and the message shows their names.
    void Name(const std::vector<HoldingProgram>& programs);
    // The file names for the message of the run that stopped to name them, once; empty when the latest run did
    // not.
    std::vector<std::wstring> TakeNames();

private:
    mutable std::mutex m_lock;
    std::vector<HoldingProgram> m_named;
    std::vector<std::wstring> m_toTell;
};

}  // namespace derovavuruv
