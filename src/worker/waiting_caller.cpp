#include "worker/waiting_caller.h"

#include "engine/portable/product_key.h"
#include "platform/process_image.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/started_uninstaller.h"

#include <utility>

namespace derovavuruv {
namespace {

std::wstring ChannelName(const wchar_t* what, DWORD processId)
{
    return std::wstring(L"Local\\") + kProductKey + L"-" + what + L"-" + std::to_wstring(processId);
}

DWORD* MapCode(HANDLE mapping)
{
    return static_cast<DWORD*>(::MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(DWORD)));
}

}  // namespace

MadeChannel OutcomeChannel::Create()
{
    const DWORD self = ::GetCurrentProcessId();
    std::unique_ptr<OutcomeChannel> channel(new OutcomeChannel);
    // A name that already stands was made by someone else: what it tells could not be trusted.
    channel->m_told.Reset(::CreateEventW(nullptr, TRUE, FALSE, ChannelName(L"told", self).c_str()));
    if (!channel->m_told.IsValid())
        return {nullptr, Status::LastError()};
    if (::GetLastError() == ERROR_ALREADY_EXISTS)
        return {nullptr, Status::Win32(ERROR_ALREADY_EXISTS)};
    channel->m_mapping.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                                  ChannelName(L"code", self).c_str()));
    if (!channel->m_mapping.IsValid())
        return {nullptr, Status::LastError()};
    if (::GetLastError() == ERROR_ALREADY_EXISTS)
        return {nullptr, Status::Win32(ERROR_ALREADY_EXISTS)};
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

std::unique_ptr<WaitingCaller> WaitingCaller::OfParent()
{
    ScopedHandle parent = OpenParentProcess().handle;
    if (!parent.IsValid())
        return nullptr;
    const DWORD parentId = ::GetProcessId(parent.Get());
    std::unique_ptr<WaitingCaller> caller(new WaitingCaller);
    caller->m_event.Reset(
        ::OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, ChannelName(L"told", parentId).c_str()));
    caller->m_mapping.Reset(
        ::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, ChannelName(L"code", parentId).c_str()));
    if (!caller->m_event.IsValid() || !caller->m_mapping.IsValid())
        return nullptr;
    caller->m_code = MapCode(caller->m_mapping.Get());
    if (!caller->m_code)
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

bool WaitingCaller::WaitForEnd(DWORD milliseconds) const
{
    return ::WaitForSingleObject(m_process.Get(), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace derovavuruv
