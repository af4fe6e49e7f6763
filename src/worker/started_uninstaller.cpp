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

std::wstring StartedUninstallerPath()
{
    const ScopedHandle parent = OpenParentProcess();
    if (!parent.IsValid())
        return std::wstring();
    const ScopedHandle parentImage = OpenImageForReading(parent.Get());
    const ScopedHandle ownImage = OpenImageForReading(::GetCurrentProcess());
    if (!parentImage.IsValid() || !ownImage.IsValid() || !SameContent(parentImage.Get(), ownImage.Get()))
        return std::wstring();
    return FinalPathOf(parentImage.Get());
}

std::wstring FolderOfStartedUninstaller(const std::wstring& startedUninstaller)
{
    const size_t slash = startedUninstaller.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : startedUninstaller.substr(0, slash);
}

std::wstring StartedUninstallerFolder()
{
    return FolderOfStartedUninstaller(StartedUninstallerPath());
}

}  // namespace derovavuruv
