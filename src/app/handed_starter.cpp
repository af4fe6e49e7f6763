#include "app/handed_starter.h"

#include "platform/held_folder.h"
#include "platform/real_path.h"

namespace derovavuruv {

ScopedHandle OpenOwnImageToHandOn()
{
    std::vector<wchar_t> path(32768);
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return ScopedHandle();
    SECURITY_ATTRIBUTES inheritable{};
    inheritable.nLength = sizeof(inheritable);
    inheritable.bInheritHandle = TRUE;
    // Verbatim, so that an install folder deeper than MAX_PATH is no reason to fail.
    const std::wstring verbatim = VerbatimPath(std::wstring(path.data(), length));
    ScopedHandle own(::CreateFileW(verbatim.c_str(), FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE, &inheritable, OPEN_EXISTING, 0, nullptr));
    // The module path is a name, and the name may have been given to another file since this one started.
    const ScopedHandle image = OpenProcessImage(::GetCurrentProcess());
    FileIdentity opened, started;
    if (!own.IsValid() || !image.IsValid() || !ReadIdentity(own.Get(), opened) || !ReadIdentity(image.Get(), started)
        || !(opened == started))
        return ScopedHandle();
    return own;
}

InheritOnly::InheritOnly(HANDLE handle) : m_handle(handle)
{
    m_startup.StartupInfo.cb = sizeof(m_startup);
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    if (size == 0)
        return;
    m_list.resize(size);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_list.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size))
        return;
    m_startup.lpAttributeList = list;
    m_ready = ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &m_handle, sizeof(m_handle),
                                          nullptr, nullptr)
              != FALSE;
}

InheritOnly::~InheritOnly()
{
    if (m_startup.lpAttributeList)
        ::DeleteProcThreadAttributeList(m_startup.lpAttributeList);
}

}  // namespace derovavuruv
