/*
 * Keeps two lists under one lock: the programs named so far, which only grows, and the names still
 * to be shown, which each stop replaces and a read empties.
 */
#include "worker/holding_notice.h"

#include "platform/real_path.h"

#include <algorithm>
#include <utility>

namespace derovavuruv {
namespace {

// The process ID alone is not enough: a named process found with another file counts as new.
bool SameHolding(const HoldingProgram& a, const HoldingProgram& b)
{
    return a.processId == b.processId && SamePathText(a.heldFile, b.heldFile);
}

}  // namespace

bool HoldingNotice::AllNamed(const std::vector<HoldingProgram>& programs) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // An empty list counts as all named.
    return std::all_of(programs.begin(), programs.end(), [this](const HoldingProgram& program) {
        return std::any_of(m_named.begin(), m_named.end(),
                           [&program](const HoldingProgram& named) { return SameHolding(named, program); });
    });
}

void HoldingNotice::Name(const std::vector<HoldingProgram>& programs)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // Drops names from an earlier stop that nobody took.
    m_toTell.clear();
    for (const HoldingProgram& program : programs) {
        m_named.push_back(program);
        m_toTell.push_back(program.name);
    }
}

std::vector<std::wstring> HoldingNotice::TakeNames()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_toTell, {});
}

}  // namespace derovavuruv
