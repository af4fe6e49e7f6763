/*
 * Marks the handles inheritable, then names them in a one-attribute list for the start-up
 * information; a failing step returns early with m_ready still false, and the destructor undoes
 * only what was done.
 */
#include "app/handed_starter.h"

#include <utility>

namespace derovavuruv {

InheritOnly::InheritOnly(std::vector<HANDLE> handles) : m_handles(std::move(handles))
{
    m_startup.StartupInfo.cb = sizeof(m_startup);
    for (HANDLE handle : m_handles) {
        if (!::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
            return;
        m_madeInheritable.push_back(handle);
    }
    // This first call only asks for the size and is expected to fail.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    if (size == 0)
        return;
    m_list.resize(size);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_list.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size))
        return;
    m_startup.lpAttributeList = list;
    // The list refers to the storage of m_handles, which must therefore stay unchanged while the
    // list lives.
    m_ready = ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles.data(),
                                          m_handles.size() * sizeof(HANDLE), nullptr, nullptr)
        != FALSE;
}

InheritOnly::~InheritOnly()
{
    for (HANDLE handle : m_madeInheritable)
        ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    if (m_startup.lpAttributeList)
        ::DeleteProcThreadAttributeList(m_startup.lpAttributeList);
}

}  // namespace derovavuruv
