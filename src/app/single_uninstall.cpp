#include "app/single_uninstall.h"

#include "platform/administrators_only.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace derovavuruv {
namespace {

bool Take(HANDLE mutex, DWORD milliseconds)
{
    const DWORD result = ::WaitForSingleObject(mutex, milliseconds);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

// The namespace of the product's mutexes, made by whichever uninstaller comes first and opened by the others.
// Made with an access list for Administrators and SYSTEM alone, so that it cannot be opened by anyone else.
// Owner Administrators; full access for Administrators and SYSTEM, none for anyone else.
constexpr wchar_t kAdministratorsOnly[] = L"O:BAD:P(A;;GA;;;BA)(A;;GA;;;SY)";

class AdministratorsOnlyAttributes {
public:
    AdministratorsOnlyAttributes()
    {
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsOnly, SDDL_REVISION_1, &m_descriptor,
                                                                   nullptr))
            m_attributes = {sizeof(m_attributes), m_descriptor, FALSE};
    }
    ~AdministratorsOnlyAttributes() { ::LocalFree(m_descriptor); }
    AdministratorsOnlyAttributes(const AdministratorsOnlyAttributes&) = delete;
    AdministratorsOnlyAttributes& operator=(const AdministratorsOnlyAttributes&) = delete;
    SECURITY_ATTRIBUTES* Get() { return m_descriptor ? &m_attributes : nullptr; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
};

struct Namespace {
    HANDLE handle = nullptr;
    // The system offers no private namespaces (Wine): the names are global ones instead, guarded as below.
    bool unsupported = false;
    // Why there is neither a handle nor a reason to fall back.
    Status status;
};

Namespace OpenAdministratorsNamespace(const wchar_t* name)
{
    Namespace result;
    std::vector<BYTE> administrators = WellKnownSid(WinBuiltinAdministratorsSid);
    HANDLE boundary = ::CreateBoundaryDescriptorW(name, 0);
    if (!boundary) {
        result.unsupported = true;
        return result;
    }
    AdministratorsOnlyAttributes attributes;
    if (!administrators.empty() && attributes.Get() && ::AddSIDToBoundaryDescriptor(&boundary, administrators.data())) {
        // The last holder of an existing namespace may close it between our two calls: then we make it.
        for (int attempt = 0; attempt < 3 && !result.handle; ++attempt) {
            result.handle = ::CreatePrivateNamespaceW(attributes.Get(), boundary, name);
            if (!result.handle && ::GetLastError() == ERROR_ALREADY_EXISTS)
                result.handle = ::OpenPrivateNamespaceW(boundary, name);
        }
    }
    if (!result.handle)
        result.status = Status::Win32(::GetLastError());
    ::DeleteBoundaryDescriptor(boundary);
    return result;
}

bool IsAdministratorsOrSystem(PSID sid)
{
    return sid && (::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || ::IsWellKnownSid(sid, WinLocalSystemSid));
}

struct MadeMutex {
    ScopedHandle handle;
    Status status;
};

// Where there is no private namespace: a global mutex made with the Administrators-only descriptor. One that
// existed already counts only when Administrators or SYSTEM own it, as every uninstaller's does; anyone
// else's is refused (ERROR_INVALID_OWNER), so that it shows as a failure and never as "busy".
MadeMutex CreateGuardedGlobalMutex(const std::wstring& name)
{
    AdministratorsOnlyAttributes attributes;
    MadeMutex made;
    if (!attributes.Get()) {
        made.status = Status::Win32(ERROR_INVALID_SECURITY_DESCR);
        return made;
    }
    made.handle.Reset(::CreateMutexW(attributes.Get(), FALSE, (L"Global\\" + name).c_str()));
    const DWORD error = ::GetLastError();
    if (!made.handle.IsValid()) {
        made.status = Status::Win32(error);
        return made;
    }
    if (error != ERROR_ALREADY_EXISTS)
        return made;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool ours = ::GetSecurityInfo(made.handle.Get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                        nullptr, nullptr, nullptr, &descriptor)
            == ERROR_SUCCESS
        && IsAdministratorsOrSystem(owner);
    ::LocalFree(descriptor);
    if (!ours) {
        made.handle.Close();
        made.status = Status::Win32(ERROR_INVALID_OWNER);
    }
    return made;
}

// A mutex in the namespace, made or opened.
MadeMutex CreateMutexIn(const std::wstring& name)
{
    MadeMutex made;
    made.handle.Reset(::CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!made.handle.IsValid())
        made.status = Status::Win32(::GetLastError());
    return made;
}

}  // namespace

SingleUninstall::SingleUninstall(const wchar_t* name)
{
    const Namespace opened = OpenAdministratorsNamespace(name);
    m_namespace = opened.handle;
    const std::wstring key = name;
    if (!m_namespace && !opened.unsupported) {
        m_failure = opened.status;
        return;
    }
    auto make = [&](const std::wstring& suffix) {
        return m_namespace ? CreateMutexIn(key + L"\\" + key + suffix) : CreateGuardedGlobalMutex(key + suffix);
    };
    MadeMutex first = make(L"-uninstaller");
    if (!first.status.Ok()) {
        m_failure = first.status;
        return;
    }
    MadeMutex copies = make(L"-removal");
    if (!copies.status.Ok()) {
        m_failure = copies.status;
        return;
    }
    m_firstProcesses = std::move(first.handle);
    m_copies = std::move(copies.handle);
}

SingleUninstall::~SingleUninstall()
{
    if (m_holdsCopies)
        ::ReleaseMutex(m_copies.Get());
    if (m_holdsFirst)
        ::ReleaseMutex(m_firstProcesses.Get());
    m_copies.Close();
    m_firstProcesses.Close();
    if (m_namespace)
        ::ClosePrivateNamespace(m_namespace, 0);
}

SingleUninstall::Claim SingleUninstall::TakeAsFirstProcess()
{
    if (!IsReady())
        return Claim::Failed;
    if (!Take(m_firstProcesses.Get(), 0))
        return Claim::Busy;
    m_holdsFirst = true;
    // A copy of an earlier start still removing: this one must not start another.
    if (!Take(m_copies.Get(), 0))
        return Claim::Busy;
    ::ReleaseMutex(m_copies.Get());
    return Claim::Taken;
}

void SingleUninstall::WaitUntilCopyHolds(HANDLE copyProcess, DWORD milliseconds)
{
    if (!IsReady())
        return;
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < milliseconds && ::WaitForSingleObject(copyProcess, 0) == WAIT_TIMEOUT) {
        // Free means the copy has not taken it yet; given back at once, so that it can.
        if (!Take(m_copies.Get(), 0))
            return;
        ::ReleaseMutex(m_copies.Get());
        ::Sleep(20);
    }
}

SingleUninstall::Claim SingleUninstall::TakeAsCopy(DWORD milliseconds)
{
    if (!IsReady())
        return Claim::Failed;
    if (!Take(m_copies.Get(), milliseconds))
        return Claim::Busy;
    m_holdsCopies = true;
    return Claim::Taken;
}

}  // namespace derovavuruv
