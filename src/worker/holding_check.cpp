/*
 * Decides whether a run stops because programs hold the install folder. The run's own processes,
 * files and folders go into the search with the folder, and what it finds is logged before any
 * decision. With a window, the session's record of programs already named decides; without one, it
 * depends on whether a private folder can keep the files until the restart.
 */
#include "worker/holding_check.h"

#include "engine/holding_programs.h"
#include "engine/own_private_folder.h"
#include "worker/started_uninstaller.h"

#include <string>
#include <vector>

namespace derovavuruv {
namespace {

// Without a session or a caller, the processes are this one alone; the started uninstaller and the
// private folder are added independently of that.
OwnRun OwnRunOf(const UninstallServices& services)
{
    OwnRun own;
    own.processes.push_back(::GetCurrentProcessId());
    UninstallSession* const session = services.session;
    if (session && session->caller) {
        own.processes.push_back(session->caller->ProcessId());
        own.files.push_back(session->caller->ExecutablePath());
    }
    if (services.startedUninstaller)
        own.files.push_back(services.startedUninstaller->Path());
    if (const std::optional<OwnPrivateFolder>& privateFolder = FindOwnPrivateFolder())
        own.folders.push_back(privateFolder->realFolder);
    return own;
}

}  // namespace

bool StopsForHoldingPrograms(const InstallFolder& folder, HWND dialogWindow, const UninstallServices& services)
{
    // A link is removed as the link alone, and a folder that is gone or out of reach has nothing to hold.
    if (folder.GetState() != InstallFolder::State::Folder)
        return false;
    UninstallSession* const session = services.session;
    auto log = [session](const std::wstring& line) {
        if (session)
            session->log.Line(line);
    };
    const std::vector<HoldingProgram> programs = FindHoldingPrograms(folder.Place(), OwnRunOf(services));
    if (programs.empty()) {
        log(L"check: programs holding the install folder: none");
        return false;
    }
    for (const HoldingProgram& program : programs)
        log(L"check: program holding the install folder: " + program.name + L" (process "
            + std::to_wstring(program.processId) + L"), by " + program.heldFile);
    if (dialogWindow) {
        // Example: process 100 is found and named, and the run stops. If the next run finds only
        // 100 with the same file, it goes on; if process 200 has joined, it stops again and names
        // both.
        if (session && session->holding.AllNamed(programs)) {
            log(L"check: these programs were named already and still run: going on, their files handled as files "
                L"in use");
            return false;
        }
        // Without a session nothing is remembered, so a windowed run stops each time it finds a
        // holder.
        if (session)
            session->holding.Name(programs);
        log(L"check: the programs are named to the user: nothing removed; close them and press 삭제 again");
        return true;
    }
    // Reached only without a window, as both windowed paths have returned: nobody can be asked to
    // close anything.
    const std::optional<OwnPrivateFolder>& privateFolder = FindOwnPrivateFolder();
    if (privateFolder && privateFolder->safe) {
        log(L"check: their files wait for the next restart in the safe place: going on");
        return false;
    }
    log(L"check: their files could not wait for a restart in a safe place: nothing removed; end these programs "
        L"and run the uninstaller again");
    return true;
}

}  // namespace derovavuruv
