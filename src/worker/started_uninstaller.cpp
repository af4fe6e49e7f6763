#include "worker/started_uninstaller.h"

#include "engine/real_path.h"

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

namespace derovavuruv {
namespace {

// The process's image opened for reading: by the name the system recorded for it, and checked to be that very
// file (the name could have been given to another file since).
ScopedHandle OpenImageForReading(HANDLE process)
{
    const ScopedHandle image = OpenProcessImage(process);
    std::vector<wchar_t> name(32768);
    DWORD length = static_cast<DWORD>(name.size());
    if (!image.IsValid() || !::QueryFullProcessImageNameW(process, 0, name.data(), &length))
        return ScopedHandle();
    ScopedHandle reading = OpenEntry(std::wstring(name.data(), length), FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_DELETE, false);
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (!reading.IsValid() || !::GetFileInformationByHandle(image.Get(), &a)
        || !::GetFileInformationByHandle(reading.Get(), &b) || a.dwVolumeSerialNumber != b.dwVolumeSerialNumber
        || a.nFileIndexHigh != b.nFileIndexHigh || a.nFileIndexLow != b.nFileIndexLow)
        return ScopedHandle();
    return reading;
}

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

ScopedHandle OpenParentProcess()
{
    const DWORD self = ::GetCurrentProcessId();
    DWORD parentId = 0;
    ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = snapshot.IsValid() && ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == self) {
            parentId = entry.th32ParentProcessID;
            break;
        }
    }
    if (parentId == 0)
        return ScopedHandle();
    ScopedHandle parent(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parentId));
    FILETIME parentStart{}, ownStart{}, unused{};
    if (!parent.IsValid() || !::GetProcessTimes(parent.Get(), &parentStart, &unused, &unused, &unused)
        || !::GetProcessTimes(::GetCurrentProcess(), &ownStart, &unused, &unused, &unused)
        || ::CompareFileTime(&parentStart, &ownStart) > 0)
        return ScopedHandle();
    return parent;
}

StartedUninstaller IdentifyStartedUninstaller(HANDLE starter)
{
    StartedUninstaller started;
    BY_HANDLE_FILE_INFORMATION starterInfo{}, ownInfo{};
    if (!starter) {
        started.refusal = L"the copy was not handed the started uninstaller (started directly with the run switch, "
                          L"or by another program)";
        return started;
    }
    // A pipe, a console, a process, a folder or no handle at all is not the started uninstaller.
    if (::GetFileType(starter) != FILE_TYPE_DISK || !::GetFileInformationByHandle(starter, &starterInfo)
        || (starterInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        started.refusal = L"the handle the copy was told of is not open on a file";
        return started;
    }
    const ScopedHandle ownImage = OpenImageForReading(::GetCurrentProcess());
    if (!ownImage.IsValid() || !::GetFileInformationByHandle(ownImage.Get(), &ownInfo)) {
        started.refusal = L"the copy's own image cannot be read";
        return started;
    }
    // The copy's own file holds the same bytes but lies in the private folder.
    const bool ownFile = starterInfo.dwVolumeSerialNumber == ownInfo.dwVolumeSerialNumber
                         && starterInfo.nFileIndexHigh == ownInfo.nFileIndexHigh
                         && starterInfo.nFileIndexLow == ownInfo.nFileIndexLow;
    LARGE_INTEGER start{};
    if (ownFile || !::SetFilePointerEx(starter, start, nullptr, FILE_BEGIN) || !SameContent(starter, ownImage.Get())) {
        started.refusal = L"the file the copy was handed is not the uninstaller that started it";
        return started;
    }
    const std::wstring real = FinalPathOf(starter);
    const size_t slash = real.rfind(L'\\');
    if (slash == std::wstring::npos) {
        started.refusal = L"where the started uninstaller lies cannot be read";
        return started;
    }
    ::CloseHandle(starter);
    started.path = real;
    started.folder = real.substr(0, slash);
    return started;
}

}  // namespace derovavuruv
