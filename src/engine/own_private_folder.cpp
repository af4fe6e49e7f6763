/*
 * Works out where private folders may be made and whether this process's image lies in one of
 * them. FindOwnPrivateFolder compares the real image path with the real path of each place and
 * keeps the verdict for the life of the process. OpenOwnParkingFolder turns that verdict into a
 * held folder, and its safe flag decides whether the folder may delete at a restart. Real paths
 * stand on both sides of the comparison, since a link in one of them would hide a match.
 */
#include "engine/own_private_folder.h"

#include "engine/portable/private_copy_rule.h"
#include "engine/portable/product_key.h"
#include "engine/safe_place.h"
#include "platform/portable/path_text.h"
#include "platform/process_image.h"
#include "platform/real_path.h"

#include <windows.h>

namespace derovavuruv {
namespace {

std::wstring UserTempPath()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    // With too small a buffer the call returns the size it needs, not zero, so both bounds are
    // checked before the buffer is read as a path.
    return length > 0 && length < MAX_PATH ? WithoutTrailingSeparators(std::wstring(buffer, length)) : std::wstring();
}

// The one shared by every session: GetWindowsDirectory may give a user's own on a terminal server.
std::wstring SystemTempPath()
{
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? WithoutTrailingSeparators(std::wstring(buffer, length)) + L"\\Temp"
                                           : std::wstring();
}

bool IsOnLocalFixedVolume(const std::wstring& realPath)
{
    // The shortest accepted form is "\\?\C:\", seven characters with the colon at index 5. A share
    // in verbatim form, "\\?\UNC\...", has an "N" there and is turned down.
    const bool driveForm = realPath.size() >= 7 && realPath.compare(0, 4, L"\\\\?\\") == 0 && realPath[5] == L':'
        && realPath[6] == L'\\';
    if (!driveForm)
        return false;
    // Skipping the four prefix characters leaves "C:\", with the trailing backslash that
    // GetDriveTypeW expects of a root.
    const std::wstring root = realPath.substr(4, 3);
    return GetDriveTypeW(root.c_str()) == DRIVE_FIXED;
}

// Links followed: a redirected %TEMP% is legitimate, and the place is wherever it really leads.
std::optional<PrivateLocation> PlaceAt(const std::wstring& path)
{
    if (path.empty())
        return std::nullopt;
    const std::wstring real = RealPathFollowing(path);
    if (real.empty() || !IsOnLocalFixedVolume(real))
        return std::nullopt;
    return PrivateLocation{path, real};
}

}  // namespace

std::vector<PrivatePlace> PrivatePlaces()
{
    std::vector<PrivatePlace> places;
    const std::optional<PrivateLocation> system = PlaceAt(SystemTempPath());
    // A system folder that fails this test is left out altogether, not listed as unsafe, so a copy
    // running from it is later found to have no private folder.
    if (system && OnlyAdministratorsCanMoveEntriesOf(system->realFolder))
        places.push_back(PrivatePlace{*system, true});
    if (const std::optional<PrivateLocation> user = PlaceAt(UserTempPath()))
        places.push_back(PrivatePlace{*user, false});
    return places;
}

namespace {

std::optional<OwnPrivateFolder> JudgeOwnPrivateFolder()
{
    const std::wstring realImage = RealImagePathOf(GetCurrentProcess());
    if (realImage.empty())
        return std::nullopt;
    for (const PrivatePlace& place : PrivatePlaces()) {
        const std::wstring folder
            = FolderOfPrivateCopy(realImage, place.location.realFolder, kProductKey, SamePathText);
        if (folder.empty())
            continue;
        // The folder holds what is scheduled, so adding to it counts as a change too; so does any change to the copy.
        return OwnPrivateFolder{folder, place.safe && OnlyAdministratorsCanChange(realImage, folder)};
    }
    return std::nullopt;
}

}  // namespace

const std::optional<OwnPrivateFolder>& FindOwnPrivateFolder()
{
    // A function-local static is initialised once even when threads race here, and the returned
    // reference stays valid until the process ends.
    static const std::optional<OwnPrivateFolder> own = JudgeOwnPrivateFolder();
    return own;
}

std::unique_ptr<ParkingFolder> OpenOwnParkingFolder()
{
    const std::optional<OwnPrivateFolder>& own = FindOwnPrivateFolder();
    if (!own)
        return nullptr;
    return ParkingFolder::Open(
        own->realFolder, own->safe ? ParkingFolder::AtRestart::Deletes : ParkingFolder::AtRestart::DeletesNothing);
}

}  // namespace derovavuruv
