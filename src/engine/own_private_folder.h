// Which private folder this copy of the uninstaller runs from, and whether what is left in it may be handed to the
// system for deletion at the next restart. The first process makes the folder (app/private_folder.h) in one of
// the places below; the copy learns which from its own image, and nothing else: a copy started from anywhere
// else has no private folder, and nothing of it is left to a restart.
//
// The places: the system's temporary folder (%SystemRoot%\Temp) where it is safe, then the user's temporary
// folder. Only in the first may anything be left to the system to delete at the next restart.
#pragma once

#include "engine/parking_folder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace derovavuruv {

struct PrivateLocation {
    // As the system names it (no trailing backslash but after a drive): what the copy is started from.
    std::wstring folder;
    // Its real path, verbatim ("\\?\C:\..."), links followed: where it must really be.
    std::wstring realFolder;
};

// Where private folders are made.
struct PrivatePlace {
    PrivateLocation location;
    // Only administrators can delete or rename what it holds, nor change who may, in it or in any folder above
    // it: a folder made there stays there, and what it holds may be left to the system to delete at a restart.
    bool safe = false;
};

// The places to try in turn: the system's temporary folder where it is safe, then the user's temporary folder,
// where it really lies on a local fixed volume (a share, a WebDAV folder or a removable disk named by a user's
// own %TEMP% is no place for an elevated copy). Either may be missing.
std::vector<PrivatePlace> PrivatePlaces();

// The private folder this process runs from, as its own image says: "~un.bin" directly in a "<key>-<random>"
// folder of one of the places (private_copy_rule.h). safe: the folder is in the safe place, and only
// administrators can change it and the copy in it, as their access lists say. Judged once per process, by
// the first caller (the copy's restart clean-up, at its start); every later caller (the removal, for its
// parking folder) gets that same verdict, so that the two never disagree. Any thread.
struct OwnPrivateFolder {
    std::wstring realFolder;
    bool safe = false;
};
const std::optional<OwnPrivateFolder>& FindOwnPrivateFolder();

// This copy's private folder as the place where entries in use wait for the restart: it deletes at the restart
// when it is safe, and otherwise only takes what is deleted through its handle while the copy runs (the
// waiting caller's executable). Null when the process runs from no private folder, or it cannot be held.
std::unique_ptr<ParkingFolder> OpenOwnParkingFolder();

}  // namespace derovavuruv
