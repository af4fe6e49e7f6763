#include "engine/running_program.h"

#include "platform/entry_open.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/process_image.h"
#include "platform/real_path.h"

#include <tlhelp32.h>

#include <vector>

namespace derovavuruv {
namespace {

constexpr DWORD kIdentityAccess = FILE_READ_ATTRIBUTES | SYNCHRONIZE;

// The names below the install location that lead to the program, when its path lies below it; none otherwise.
// Both are read as the system reads a path (doubled and trailing separators, "." and ".." resolved), so that
// the record's own spelling does not decide.
std::vector<std::wstring> NamesBelowInstall(const std::wstring& installLocation, const std::wstring& programPath)
{
    return NamesBelow(FullPathOf(programPath), WithoutTrailingSeparators(FullPathOf(installLocation)), SamePathText);
}

ScopedHandle OpenThroughFolder(HANDLE folder, const std::vector<std::wstring>& names)
{
    ScopedHandle current;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        ScopedHandle next = OpenEntry({current.IsValid() ? current.Get() : folder, names[i],
                                       last ? kIdentityAccess : FILE_TRAVERSE | SYNCHRONIZE, kShareAll, AtLink::OpenIt,
                                       last ? EntryKind::File : EntryKind::Folder})
                                .handle;
        if (!next.IsValid())
            return ScopedHandle();
        current = std::move(next);
    }
    return current;
}

}  // namespace

ScopedHandle OpenRecordedProgram(const InstallFolder& folder, const std::wstring& installLocation,
                                 const std::wstring& programPath)
{
    if (folder.GetState() == InstallFolder::State::Folder && folder.Handle() != nullptr
        && folder.Handle() != INVALID_HANDLE_VALUE) {
        const std::vector<std::wstring> names = NamesBelowInstall(installLocation, programPath);
        if (!names.empty())
            return OpenThroughFolder(folder.Handle(), names);
    }
    const std::wstring full = FullPathOf(programPath);
    if (full.empty())
        return ScopedHandle();
    ScopedHandle program = OpenEntry({nullptr, VerbatimPath(full), kIdentityAccess, kShareAll, AtLink::Follow}).handle;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!program.IsValid() || !::GetFileInformationByHandle(program.Get(), &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ScopedHandle();
    return program;
}

bool IsProgramRunning(HANDLE program)
{
    FileIdentity wanted;
    if (!ReadIdentity(program, wanted).Ok())
        return false;
    ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = snapshot.IsValid() && ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        const ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (!process.IsValid())
            continue;
        const ScopedHandle image = OpenProcessImage(process.Get()).handle;
        FileIdentity running;
        if (image.IsValid() && ReadIdentity(image.Get(), running).Ok() && running == wanted)
            return true;
    }
    return false;
}

}  // namespace derovavuruv
