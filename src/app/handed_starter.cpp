#include "app/handed_starter.h"

#include "platform/process_image.h"

namespace derovavuruv {

ScopedHandle OpenOwnImageToHandOn()
{
    return OpenProcessImageForReading(::GetCurrentProcess(), true).handle;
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
