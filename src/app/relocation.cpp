#include "app/relocation.h"

#include "app/handed_starter.h"
#include "app/portable/command_line.h"
#include "app/portable/relocation_paths.h"
#include "app/private_folder.h"
#include "engine/handle_delete.h"
#include "engine/held_folder.h"
#include "engine/real_path.h"

#include <vector>

namespace derovavuruv {
namespace {

enum class Outcome { kDone, kAgain, kRefused };

std::wstring OwnExecutablePath()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::wstring(buffer, length < MAX_PATH ? length : 0);
}

// Runs attempt up to timing.attempts times with the delay between; after the last failure it waits one
// more delay before giving up, which is how long a locked copy keeps a new start waiting. A refusal (something
// that is not ours stands in the way) ends at once: waiting does not change it.
template <typename Attempt>
bool WithRetries(const RelocationTiming& timing, Attempt attempt)
{
    for (int i = 0; i < timing.attempts; ++i) {
        if (i > 0)
            Sleep(timing.retryDelayMs);
        const Outcome outcome = attempt();
        if (outcome != Outcome::kAgain)
            return outcome == Outcome::kDone;
    }
    Sleep(timing.retryDelayMs);
    return false;
}

bool RemoveOldCopy(const std::wstring& copyPath, const std::wstring& realCopyPath, const RelocationTiming& timing)
{
    return WithRetries(timing, [&] {
        ScopedHandle old = OpenEntryForRemoval(copyPath);
        if (!old.IsValid())
            return GetLastError() == ERROR_FILE_NOT_FOUND ? Outcome::kDone : Outcome::kAgain;
        if (!IsAt(old.Get(), realCopyPath) || HasOtherNames(old.Get()))
            return Outcome::kRefused;
        return RemoveThroughHandle(old.Get()) ? Outcome::kDone : Outcome::kAgain;
    });
}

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

// The copy is made as a new file (CREATE_NEW: never through a link or into a file someone else left), checked
// to be where it belongs, and reopened for reading only; the reopened handle must be the very file written.
Outcome WriteCopyOnce(const std::wstring& copyPath, const std::wstring& realCopyPath, ScopedHandle& held)
{
    ScopedHandle source(CreateFileW(OwnExecutablePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source.IsValid())
        return Outcome::kAgain;
    ScopedHandle copy(CreateFileW(copyPath.c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                  FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!copy.IsValid())
        return Outcome::kAgain;
    // From here on the file is ours, so removing it again through its handle harms nobody.
    if (!IsAt(copy.Get(), realCopyPath)) {
        RemoveThroughHandle(copy.Get());
        return Outcome::kRefused;
    }
    FileIdentity written;
    if (!CopyContent(source.Get(), copy.Get()) || !ReadIdentity(copy.Get(), written)) {
        RemoveThroughHandle(copy.Get());
        return Outcome::kAgain;
    }
    // The writing handle must go: the system opens the file to start it without write sharing.
    copy.Close();
    held = OpenEntry(copyPath, FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ, true);
    FileIdentity reopened;
    if (!held.IsValid() || !ReadIdentity(held.Get(), reopened) || !(reopened == written)) {
        held.Close();
        return Outcome::kRefused;
    }
    return Outcome::kDone;
}

bool StartedFromHeldFile(HANDLE process, HANDLE heldCopy)
{
    ScopedHandle image = OpenProcessImage(process);
    FileIdentity started;
    FileIdentity held;
    return image.IsValid() && ReadIdentity(image.Get(), started) && ReadIdentity(heldCopy, held) && started == held;
}

}  // namespace

ScopedHandle WriteHeldCopy(const PrivateLocation& location, const RelocationTiming& timing)
{
    const std::wstring copyPath = CopyPath(location.folder);
    const std::wstring realCopyPath = CopyPath(location.realFolder);
    ScopedHandle held;
    if (!RemoveOldCopy(copyPath, realCopyPath, timing)
        || !WithRetries(timing, [&] { return WriteCopyOnce(copyPath, realCopyPath, held); }))
        return ScopedHandle();
    return held;
}

ScopedHandle StartHeldCopy(const std::wstring& copyPath, const std::wstring& folder, HANDLE heldCopy,
                           const std::wstring& switches)
{
    // The copy learns which uninstaller was started from this file alone, handed down to it and to nothing else.
    const ScopedHandle starter = OpenOwnImageToHandOn();
    InheritOnly inherit(starter.Get());
    if (!starter.IsValid() || !inherit.IsReady())
        return ScopedHandle();
    std::wstring commandLine
        = CopyCommandLine(copyPath) + StarterSwitch(reinterpret_cast<std::uintptr_t>(starter.Get())) + switches;
    std::vector<wchar_t> mutableCommandLine(commandLine.begin(), commandLine.end());
    mutableCommandLine.push_back(L'\0');
    STARTUPINFOW& startup = inherit.Startup().StartupInfo;
    startup.dwFlags = STARTF_FORCEONFEEDBACK;
    PROCESS_INFORMATION process{};
    // The copy works in its own folder: a copy that inherited the install folder as its working directory
    // would keep that folder from being removed. Suspended, so that none of it runs before it is known to be
    // the file we wrote.
    const BOOL started = CreateProcessW(nullptr, mutableCommandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.c_str(),
                                        &startup, &process);
    ScopedHandle processHandle(process.hProcess);
    ScopedHandle threadHandle(process.hThread);
    if (!started)
        return ScopedHandle();
    if (!StartedFromHeldFile(processHandle.Get(), heldCopy) || ResumeThread(threadHandle.Get()) == static_cast<DWORD>(-1)) {
        TerminateProcess(processHandle.Get(), ERROR_ACCESS_DENIED);
        return ScopedHandle();
    }
    return processHandle;
}

ScopedHandle RelocateAndStartCopy(const std::wstring& switches, const RelocationTiming& timing)
{
    const std::optional<PrivateLocation> location = LocatePrivateFolder();
    if (!location)
        return ScopedHandle();
    // Both held until the copy has started: in between, the folder cannot be renamed or replaced, nor the copy
    // rewritten, renamed or deleted.
    PrivateLocation used = *location;
    ScopedHandle folder = OpenPrivateFolder(used);
    ScopedHandle copy = folder.IsValid() ? WriteHeldCopy(used, timing) : ScopedHandle();
    if (!copy.IsValid()) {
        // The private folder could not be had, or its copy could not be replaced: whoever stands in the way,
        // a fresh folder beside it serves, and it holds no old copy.
        copy.Close();
        folder = OpenFreshPrivateFolder(*location, used);
        if (!folder.IsValid())
            return ScopedHandle();
        copy = WriteHeldCopy(used, timing);
        if (!copy.IsValid())
            return ScopedHandle();
    }
    return StartHeldCopy(CopyPath(used.folder), used.folder, copy.Get(), switches);
}

}  // namespace derovavuruv
