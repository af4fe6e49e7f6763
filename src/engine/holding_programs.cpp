/*
 * Pairs each process that is not our own with at most one file below the install folder, trying
 * its image first and its modules only when the image gives nothing. FileJudge turns a path as a
 * process reports it into the real path to report, or an empty string, and keeps each verdict for
 * one search. A process or file that cannot be opened drops out without ending the search.
 */
#include "engine/holding_programs.h"

#include "platform/portable/path_text.h"
#include "platform/process_image.h"
#include "platform/process_walk.h"

#include <algorithm>
#include <map>

namespace derovavuruv {
namespace {

class FileJudge {
public:
    FileJudge(const HeldPlace& install, const OwnRun& own) : m_install(install), m_own(own) {}

    // The real path of the file at path where it lies below the install folder and is none of our own; empty
    // otherwise. Most processes load the same system DLLs: each name is opened once.
    const std::wstring& HeldFileAt(const std::wstring& path)
    {
        // Empty verdicts are kept too, so a system DLL judged once costs later processes only a
        // lookup. The returned reference stays good while the map grows, since std::map does not
        // move its elements.
        const auto known = m_judged.find(path);
        if (known != m_judged.end())
            return known->second;
        return m_judged[path] = Judge(path);
    }

private:
    std::wstring Judge(const std::wstring& path) const
    {
        if (!IsOnLocalDrive(path))
            return std::wstring();
        const Opened file = OpenModuleFile(path);
        if (!file.status.Ok())
            return std::wstring();
        const std::wstring real = FinalPathOf(file.handle.Get());
        const bool below = real.empty() ? LiesInside(file.handle.Get(), m_install)
                                        : LiesBelow(real, m_install.realPath, SamePathText);
        if (!below)
            return std::wstring();
        // Where the system cannot tell the real path, the recorded name stands for it in what we say.
        const std::wstring where = real.empty() ? path : real;
        for (const std::wstring& folder : m_own.folders)
            if (!folder.empty() && LiesBelow(where, folder, SamePathText))
                return std::wstring();
        for (const std::wstring& own : m_own.files)
            if (!own.empty() && SamePathText(where, own))
                return std::wstring();
        return where;
    }

    // Held by reference: both arguments must outlive the judge.
    const HeldPlace& m_install;
    const OwnRun& m_own;
    std::map<std::wstring, std::wstring> m_judged;
};

}  // namespace

std::vector<HoldingProgram> FindHoldingPrograms(const HeldPlace& install, const OwnRun& own)
{
    std::vector<HoldingProgram> holding;
    if (install.realPath.empty())
        return holding;
    std::vector<ListedProcess> processes;
    ListProcesses(processes);
    FileJudge judge(install, own);
    std::vector<std::wstring> modules;
    for (const ListedProcess& listed : processes) {
        if (listed.id == 0 || std::find(own.processes.begin(), own.processes.end(), listed.id) != own.processes.end())
            continue;
        // Held to the end of the turn: Windows does not reuse a process id while a handle on the
        // process is open, so from here on listed.id names this same process when its modules are
        // listed.
        const Opened process = OpenProcessForQuery(listed.id);
        if (!process.status.Ok())
            continue;
        std::wstring image;
        ImagePathOf(process.handle.Get(), image);
        std::wstring held = image.empty() ? std::wstring() : judge.HeldFileAt(image);
        if (held.empty() && ListModulePaths(listed.id, modules).Ok()) {
            for (const std::wstring& module : modules) {
                held = judge.HeldFileAt(module);
                if (!held.empty())
                    break;
            }
        }
        if (held.empty())
            continue;
        // An image path that could not be read leaves name empty; the name from the process list
        // then stands in, as when only a module ties the process to the install.
        const std::wstring name = LastNameOf(image);
        holding.push_back({listed.id, name.empty() ? listed.exeName : name, held});
    }
    return holding;
}

}  // namespace derovavuruv
