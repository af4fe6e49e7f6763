// What a run writes to its log, in one place: the lines of each stage of uninstall_run.cpp, worded here so that
// a stage reads as what it does and a new line finds its neighbours. A run without a session writes nothing.
// Used by the thread that runs the removal.
#pragma once

#include "engine/engine.h"
#include "platform/status.h"
#include "worker/uninstall_log.h"
#include "worker/uninstall_session.h"

#include <windows.h>

#include <string>
#include <vector>

namespace derovavuruv {

class RunLog {
public:
    explicit RunLog(UninstallSession* session) : m_log(session ? &session->log : nullptr) {}

    void Line(const std::wstring& text) const;
    void Failure(const std::wstring& what, const std::wstring& path, const Status& status) const;

    void RecordRead(const CInstallRecord& record) const;
    void RecordUnusable() const;
    void FolderJudged(const InstallFolder& folder) const;
    void LinkFollowed(const InstallFolder& target) const;
    void BytesCompared(bool same) const;
    void NotTied(const std::wstring& startedFrom, const std::wstring& refusal) const;
    void ParentDisagrees(const std::wstring& startedFrom) const;
    void FolderNotReached(const std::wstring& recorded, const Status& error) const;
    void ProgramChecked(const std::wstring& path, const RecordedProgram& program, bool running) const;
    void Listed(size_t files) const;
    void ShortcutsSettled(const std::wstring& linkName, const std::vector<EntryStatus>& stayed) const;
    void KeyCannotGoWhole(const RegKeyTreeDeletion& key, const Status& status) const;
    // What the removal removed, what it could not remove now, each entry with its status and where it waits,
    // and what became of the started uninstaller.
    void Removal(const FolderRemovalReport& report, const KeptForLast& startedUninstaller) const;
    void RecordRemoved(const std::wstring& keyPath, const RegKeyTreeDeletion& key, const Status& deleted) const;
    void RecordKept(const std::wstring& keyPath) const;
    void AfterCaller(bool ended, const FolderRemovalReport& after) const;

private:
    void NotRemoved(const FolderRemovalReport& report) const;

    const UninstallLog* m_log;
};

}  // namespace derovavuruv
