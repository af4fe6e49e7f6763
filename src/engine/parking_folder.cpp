#include "engine/parking_folder.h"

#include "platform/administrators_only.h"
#include "platform/entry_open.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/restart_delete.h"

namespace derovavuruv {

std::unique_ptr<ParkingFolder> ParkingFolder::Open(const std::wstring& realPath, AtRestart atRestart)
{
    std::unique_ptr<ParkingFolder> parking(new ParkingFolder);
    parking->m_atRestart = atRestart;
    // Shared for reading and writing only: while it is held nobody can rename it, delete it or put a link there.
    parking->m_folder
        = OpenEntry({nullptr, realPath,
                     FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE})
              .handle;
    if (!parking->m_folder.IsValid() || !IsRealFolder(parking->m_folder.Get())
        || !IsAt(parking->m_folder.Get(), realPath) || !ReadPlace(parking->m_folder.Get(), parking->m_place).Ok())
        return nullptr;
    return parking;
}

Status ParkingFolder::MoveIn(HANDLE entry, std::wstring& movedTo)
{
    // Made ours before it arrives: an entry keeps its own access list when it is moved, and one that a user
    // could change would let that user take it out of this folder again, or fill a parked folder with files
    // that the restart then leaves behind. An entry that cannot be made ours is not moved.
    BY_HANDLE_FILE_INFORMATION arriving{}, here{};
    if (!::GetFileInformationByHandle(entry, &arriving) || !::GetFileInformationByHandle(m_folder.Get(), &here))
        return Status::LastError();
    if (arriving.dwVolumeSerialNumber != here.dwVolumeSerialNumber)
        return Status::Win32(ERROR_NOT_SAME_DEVICE);
    if (const Status ours = MakeAdministratorsOnly(entry); !ours.Ok())
        return ours;
    Status renamed = Status::Win32(ERROR_FILE_EXISTS);
    for (int attempt = 0; attempt < 32 && (renamed.error == ERROR_FILE_EXISTS || renamed.error == ERROR_ALREADY_EXISTS);
         ++attempt) {
        const std::wstring name = L"~in-use-" + std::to_wstring(::GetCurrentProcessId()) + L"-"
            + std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(m_next++);
        renamed = RenameIntoFolder(entry, m_place.realPath, name);
        if (renamed.Ok()) {
            movedTo = JoinName(m_place.realPath, name);
            // The folder is held, so the name cannot have led elsewhere; the handle says so all the same.
            return IsAt(entry, movedTo) ? Status{} : Status::Win32(kErrorLedElsewhere);
        }
    }
    return renamed;
}

Status ParkingFolder::DeleteAtRestart(const std::wstring& movedTo) const
{
    if (!DeletesAtRestart())
        return Status::Win32(ERROR_ACCESS_DENIED);
    // The folder once more after the entry: it goes at the restart once everything in it has gone.
    const Status entry = derovavuruv::DeleteAtRestart(movedTo);
    return entry.Ok() ? derovavuruv::DeleteAtRestart(m_place.realPath) : entry;
}

ParkingFolder* LazyParkingFolder::Get()
{
    if (!m_tried) {
        m_tried = true;
        if (m_open)
            m_folder = m_open();
    }
    return m_folder.get();
}

}  // namespace derovavuruv
