#include "app/relocation.h"

#include "app/handed_starter.h"
#include "app/portable/command_line.h"
#include "app/portable/relocation_paths.h"
#include "app/private_folder.h"
#include "platform/entry_open.h"
#include "platform/held_folder.h"
#include "platform/process_image.h"
#include "platform/real_path.h"

#include <cstring>
#include <vector>

namespace derovavuruv {
namespace {

bool CopyContent(HANDLE source, HANDLE target)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return false;
        if (read == 0)
            return true;
        DWORD written = 0;
        if (!WriteFile(target, buffer.data(), read, &written, nullptr) || written != read)
            return false;
    }
}

// Both read from their start.
bool SameContent(HANDLE source, HANDLE copy)
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(source, start, nullptr, FILE_BEGIN) || !SetFilePointerEx(copy, start, nullptr, FILE_BEGIN))
        return false;
    std::vector<char> expected(1 << 16);
    std::vector<char> found(expected.size());
    for (;;) {
        DWORD expectedRead = 0;
        DWORD foundRead = 0;
        if (!ReadFile(source, expected.data(), static_cast<DWORD>(expected.size()), &expectedRead, nullptr)
            || !ReadFile(copy, found.data(), static_cast<DWORD>(found.size()), &foundRead, nullptr)
            || expectedRead != foundRead || std::memcmp(expected.data(), found.data(), expectedRead) != 0)
            return false;
        if (expectedRead == 0)
            return true;
    }
}

// The system cannot start a file that anyone holds with write access, and while one writer holds it no other
// handle may deny write sharing; so the writing handle hands over to one that denies it in two reopens of the
// same file, neither of which shares deletion: the copy can never be renamed or deleted. Only during the
// middle handle could another writer come in; the last reopen is refused while one holds it, and a write made
// and closed in between shows as content other than ours.
ScopedHandle HoldForStart(ScopedHandle writing, HANDLE source)
{
    const DWORD reading = FILE_READ_DATA | FILE_EXECUTE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    ScopedHandle bridge
        = ReopenEntry(writing.Get(), reading, FILE_SHARE_READ | FILE_SHARE_WRITE, AtLink::Follow, EntryKind::File)
              .handle;
    if (!bridge.IsValid())
        return ScopedHandle();
    writing.Close();
    ScopedHandle held = ReopenEntry(bridge.Get(), reading, FILE_SHARE_READ, AtLink::Follow, EntryKind::File).handle;
    bridge.Close();
    if (!held.IsValid() || !SameContent(source, held.Get()))
        return ScopedHandle();
    return held;
}

bool StartedFromHeldFile(HANDLE process, HANDLE heldCopy)
{
    const ScopedHandle image = OpenProcessImage(process).handle;
    FileIdentity started;
    FileIdentity held;
    return image.IsValid() && ReadIdentity(image.Get(), started).Ok() && ReadIdentity(heldCopy, held).Ok()
        && started == held;
}

}  // namespace

ScopedHandle WriteHeldCopy(const PrivateLocation& location, HANDLE ownImage)
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(ownImage, start, nullptr, FILE_BEGIN))
        return ScopedHandle();
    // A new file (CREATE_NEW: never through a link or into a file someone else left) in the folder just made. No
    // DELETE access: the handles that take over from this one would then have to share deletion. What a failure
    // leaves stays in the folder, which is ours alone.
    EntryOpen writing{nullptr,
                      CopyPath(location.folder),
                      GENERIC_READ | GENERIC_WRITE | SYNCHRONIZE,
                      FILE_SHARE_READ,
                      AtLink::OpenIt,
                      EntryKind::File};
    writing.disposition = Disposition::CreateNew;
    ScopedHandle copy = OpenEntry(writing).handle;
    if (!copy.IsValid() || !IsAt(copy.Get(), CopyPath(location.realFolder)) || !CopyContent(ownImage, copy.Get()))
        return ScopedHandle();
    return HoldForStart(std::move(copy), ownImage);
}

ScopedHandle StartHeldCopy(const std::wstring& copyPath, const std::wstring& folder, HANDLE heldCopy,
                           const CopyHandOver& handOver)
{
    // The copy learns which uninstaller was started from this file alone, and where to tell its outcome from
    // these handles alone, handed down to it and to nothing else.
    std::vector<HANDLE> handed{handOver.ownImage};
    handed.insert(handed.end(), handOver.channel.begin(), handOver.channel.end());
    InheritOnly inherit(handed);
    if (!inherit.IsReady())
        return ScopedHandle();
    std::wstring commandLine = CopyCommandLine(copyPath)
        + StarterSwitch(reinterpret_cast<std::uintptr_t>(handOver.ownImage)) + handOver.switches;
    std::vector<wchar_t> mutableCommandLine(commandLine.begin(), commandLine.end());
    mutableCommandLine.push_back(L'\0');
    STARTUPINFOW& startup = inherit.Startup().StartupInfo;
    startup.dwFlags = STARTF_FORCEONFEEDBACK;
    PROCESS_INFORMATION process{};
    // The copy works in its own folder: a copy that inherited the install folder as its working directory
    // would keep that folder from being removed. Suspended, so that none of it runs before it is known to be
    // the file we wrote.
    const BOOL started
        = CreateProcessW(nullptr, mutableCommandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.c_str(), &startup, &process);
    ScopedHandle processHandle(process.hProcess);
    ScopedHandle threadHandle(process.hThread);
    if (!started)
        return ScopedHandle();
    if (!StartedFromHeldFile(processHandle.Get(), heldCopy)
        || ResumeThread(threadHandle.Get()) == static_cast<DWORD>(-1)) {
        TerminateProcess(processHandle.Get(), ERROR_ACCESS_DENIED);
        return ScopedHandle();
    }
    return processHandle;
}

ScopedHandle RelocateAndStartCopy(const CopyHandOver& handOver)
{
    for (const PrivatePlace& place : PrivatePlaces()) {
        // Both held until the copy has started: in between, the folder cannot be renamed or replaced, nor the
        // copy rewritten, renamed or deleted.
        PrivateLocation made;
        const ScopedHandle folder = MakePrivateFolder(place, made);
        if (!folder.IsValid())
            continue;
        const ScopedHandle copy = WriteHeldCopy(made, handOver.ownImage);
        if (!copy.IsValid())
            return ScopedHandle();
        return StartHeldCopy(CopyPath(made.folder), made.folder, copy.Get(), handOver);
    }
    return ScopedHandle();
}

}  // namespace derovavuruv
