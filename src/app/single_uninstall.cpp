#include "app/single_uninstall.h"

#include <string>

namespace derovavuruv {
namespace {

bool Take(HANDLE mutex, DWORD milliseconds)
{
    const DWORD result = ::WaitForSingleObject(mutex, milliseconds);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

}  // namespace

SingleUninstall::SingleUninstall(const wchar_t* productKey)
    : m_firstProcesses(::CreateMutexW(nullptr, FALSE, (std::wstring(L"Global\\") + productKey + L"-uninstaller").c_str())),
      m_copies(::CreateMutexW(nullptr, FALSE, (std::wstring(L"Global\\") + productKey + L"-removal").c_str()))
{
}

SingleUninstall::~SingleUninstall()
{
    if (m_holdsCopies)
        ::ReleaseMutex(m_copies.Get());
    if (m_holdsFirst)
        ::ReleaseMutex(m_firstProcesses.Get());
}

bool SingleUninstall::TakeAsFirstProcess()
{
    if (!m_firstProcesses.IsValid() || !m_copies.IsValid() || !Take(m_firstProcesses.Get(), 0))
        return false;
    m_holdsFirst = true;
    // A copy of an earlier start still removing: this one must not start another.
    if (!Take(m_copies.Get(), 0))
        return false;
    ::ReleaseMutex(m_copies.Get());
    return true;
}

void SingleUninstall::WaitUntilCopyHolds(HANDLE copyProcess, DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < milliseconds && ::WaitForSingleObject(copyProcess, 0) == WAIT_TIMEOUT) {
        // Free means the copy has not taken it yet; given back at once, so that it can.
        if (!Take(m_copies.Get(), 0))
            return;
        ::ReleaseMutex(m_copies.Get());
        ::Sleep(20);
    }
}

bool SingleUninstall::TakeAsCopy(DWORD milliseconds)
{
    if (!m_copies.IsValid() || !Take(m_copies.Get(), milliseconds))
        return false;
    m_holdsCopies = true;
    return true;
}

}  // namespace derovavuruv
