#include "worker/started_uninstaller.h"

#include "platform/held_folder.h"
#include "platform/real_path.h"

#include <windows.h>
#include <tlhelp32.h>

#include <utility>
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
    FileIdentity recorded, opened;
    if (!reading.IsValid() || !ReadIdentity(image.Get(), recorded) || !ReadIdentity(reading.Get(), opened)
        || !(recorded == opened))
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

StartedUninstaller::StartedUninstaller()
    : m_refusal(L"the copy was not handed the started uninstaller (started directly with the run switch, or by "
                L"another program)")
{
}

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
    if (!m_handed.IsValid())
        return !m_folder.empty();
    const ScopedHandle handed = std::move(m_handed);
    const ScopedHandle ownImage = OpenImageForReading(::GetCurrentProcess());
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
    const ScopedHandle ownImage = OpenProcessImage(::GetCurrentProcess());
    FileIdentity handed, own;
    if (!ownImage.IsValid() || !ReadIdentity(ownImage.Get(), own) || !ReadIdentity(starter, handed)) {
        started.Refuse(L"the copy's own image cannot be read");
        return started;
    }
    // The copy's own file holds the same bytes but lies in the private folder.
    if (handed == own) {
        started.Refuse(L"the file the copy was handed is not the uninstaller that started it");
        return started;
    }
    const std::wstring real = FinalPathOf(starter);
    const size_t slash = real.rfind(L'\\');
    if (slash == std::wstring::npos) {
        started.Refuse(L"where the started uninstaller lies cannot be read");
        return started;
    }
    started.m_handed.Reset(starter);
    started.m_path = real;
    started.m_folder = real.substr(0, slash);
    started.m_refusal.clear();
    return started;
}

}  // namespace derovavuruv
