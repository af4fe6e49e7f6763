#include "worker/waiting_caller.h"

#include "platform/process_image.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/started_uninstaller.h"

#include <utility>

namespace derovavuruv {
namespace {

DWORD* MapCode(HANDLE mapping)
{
    return static_cast<DWORD*>(::MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(DWORD)));
}

}  // namespace

MadeChannel OutcomeChannel::Create()
{
    std::unique_ptr<OutcomeChannel> channel(new OutcomeChannel);
    channel->m_told.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!channel->m_told.IsValid())
        return {nullptr, Status::LastError()};
    channel->m_mapping.Reset(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), nullptr));
    if (!channel->m_mapping.IsValid())
        return {nullptr, Status::LastError()};
    channel->m_code = MapCode(channel->m_mapping.Get());
    if (!channel->m_code)
        return {nullptr, Status::LastError()};
    *channel->m_code = kExitFailed;
    return {std::move(channel), {}};
}

OutcomeChannel::~OutcomeChannel()
{
    if (m_code)
        ::UnmapViewOfFile(m_code);
}

DWORD OutcomeChannel::WaitForOutcome(HANDLE copyProcess) const
{
    const HANDLE waits[] = {m_told.Get(), copyProcess};
    const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0)
        return *m_code;
    // The copy ended without telling (ended from outside, or crashed): whatever its exit code, the removal did
    // not reach its end, and what it left is for a second run to finish.
    if (::WaitForSingleObject(m_told.Get(), 0) == WAIT_OBJECT_0)
        return *m_code;
    return kExitFailed;
}

std::unique_ptr<WaitingCaller> WaitingCaller::Handed(std::uintptr_t told, std::uintptr_t code)
{
    if (told == 0 || code == 0)
        return nullptr;
    std::unique_ptr<WaitingCaller> caller(new WaitingCaller);
    const HANDLE event = reinterpret_cast<HANDLE>(told);
    const HANDLE mapping = reinterpret_cast<HANDLE>(code);
    DWORD flags = 0;
    // Only handles this process really has are taken (and so closed later); a value that names none is left
    // alone. The event is not set before anything was told.
    if (!::GetHandleInformation(event, &flags) || !::GetHandleInformation(mapping, &flags) || event == mapping)
        return nullptr;
    caller->m_event.Reset(event);
    caller->m_mapping.Reset(mapping);
    if (::WaitForSingleObject(event, 0) != WAIT_TIMEOUT)
        return nullptr;
    caller->m_code = MapCode(mapping);
    if (!caller->m_code)
        return nullptr;
    ScopedHandle parent = OpenParentProcess().handle;
    if (!parent.IsValid())
        return nullptr;
    caller->m_executable = RealImagePathOf(parent.Get());
    caller->m_process = std::move(parent);
    return caller;
}

WaitingCaller::~WaitingCaller()
{
    if (m_code)
        ::UnmapViewOfFile(m_code);
}

void WaitingCaller::Tell(DWORD exitCode)
{
    *m_code = exitCode;
    ::SetEvent(m_event.Get());
}

DWORD WaitingCaller::ProcessId() const
{
    return ::GetProcessId(m_process.Get());
}

bool WaitingCaller::WaitForEnd(DWORD milliseconds) const
{
    return ::WaitForSingleObject(m_process.Get(), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace derovavuruv
