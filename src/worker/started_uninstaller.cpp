/*
 * Finds out which file, if any, counts as the uninstaller that started this copy.
 * IdentifyStartedUninstaller makes the cheap checks and either takes over the handle and stores
 * the paths, or returns an object with a reason and no paths. Confirm later compares the bytes
 * and, on a mismatch, clears the paths through Refuse. A folder that is not empty is the sign of a
 * known uninstaller throughout.
 */
#include "worker/started_uninstaller.h"

#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/process_image.h"
#include "platform/real_path.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace derovavuruv {
namespace {

// Reads both files from their current positions, so both must stand at the start. A failed read
// counts as different. Two files of 150000 bytes are read as 65536, 65536 and 18928 bytes, and the
// fourth read of 0 bytes ends the loop with true.
bool SameContent(HANDLE a, HANDLE b)
{
    LARGE_INTEGER sizeA{}, sizeB{};
    if (!::GetFileSizeEx(a, &sizeA) || !::GetFileSizeEx(b, &sizeB) || sizeA.QuadPart != sizeB.QuadPart)
        return false;
    std::vector<char> bufferA(1 << 16), bufferB(1 << 16);
    for (;;) {
        DWORD readA = 0, readB = 0;
        if (!::ReadFile(a, bufferA.data(), static_cast<DWORD>(bufferA.size()), &readA, nullptr)
            || !::ReadFile(b, bufferB.data(), static_cast<DWORD>(bufferB.size()), &readB, nullptr) || readA != readB)
            return false;
        if (readA == 0)
            return true;
        if (std::char_traits<char>::compare(bufferA.data(), bufferB.data(), readA) != 0)
            return false;
    }
}

}  // namespace

StartedUninstaller::StartedUninstaller()
    : m_refusal(L"the copy was not handed the started uninstaller (started directly with the run switch, or by "
                L"another program)")
{}

// No handle is stored, so Confirm compares nothing and answers from the folder alone.
StartedUninstaller StartedUninstaller::Known(std::wstring folder, std::wstring path)
{
    StartedUninstaller started;
    started.m_folder = std::move(folder);
    started.m_path = std::move(path);
    started.m_refusal.clear();
    return started;
}

void StartedUninstaller::Refuse(std::wstring why)
{
    m_path.clear();
    m_folder.clear();
    m_refusal = std::move(why);
}

bool StartedUninstaller::Confirm()
{
    // No handle means compared before, refused at the start, or Known; the folder holds the answer
    // in each case.
    if (!m_handed.IsValid())
        return !m_folder.empty();
    // Moved into a local so that the file is closed on return, whatever the comparison finds.
    const ScopedHandle handed = std::move(m_handed);
    const ScopedHandle ownImage = OpenOwnRunningImage().handle;
    // An inherited handle shares its file position with the process that passed it on, so it is
    // set back to 0 before the reading.
    LARGE_INTEGER start{};
    if (!ownImage.IsValid())
        Refuse(L"the copy's own image cannot be read");
    else if (!::SetFilePointerEx(handed.Get(), start, nullptr, FILE_BEGIN)
             || !SameContent(handed.Get(), ownImage.Get()))
        Refuse(L"the file the copy was handed is not the uninstaller that started it");
    return !m_folder.empty();
}

StartedUninstaller IdentifyStartedUninstaller(HANDLE starter)
{
    StartedUninstaller started;
    if (!starter)
        return started;
    BY_HANDLE_FILE_INFORMATION starterInfo{};
    // A pipe, a console, a process, a folder or no handle at all is not the started uninstaller.
    if (::GetFileType(starter) != FILE_TYPE_DISK || !::GetFileInformationByHandle(starter, &starterInfo)
        || (starterInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        started.Refuse(L"the handle the copy was told of is not open on a file");
        return started;
    }
    const ScopedHandle ownImage = OpenProcessImage(::GetCurrentProcess()).handle;
    FileIdentity handed, own;
    if (!ownImage.IsValid() || !ReadIdentity(ownImage.Get(), own).Ok() || !ReadIdentity(starter, handed).Ok()) {
        started.Refuse(L"the copy's own image cannot be read");
        return started;
    }
    // The copy's own file holds the same bytes but lies in the private folder.
    if (handed == own) {
        started.Refuse(L"the file the copy was handed is not the uninstaller that started it");
        return started;
    }
    const std::wstring real = FinalPathOf(starter);
    std::wstring folder = ParentFolderOf(real);
    // An empty folder means "not known" to Confirm, so a file without a readable place cannot be
    // accepted.
    if (folder.empty()) {
        started.Refuse(L"where the started uninstaller lies cannot be read");
        return started;
    }
    // Taken over after the last check: the earlier returns must leave a handle open that was never
    // this object's.
    started.m_handed.Reset(starter);
    started.m_path = real;
    started.m_folder = std::move(folder);
    started.m_refusal.clear();
    return started;
}

}  // namespace derovavuruv
