// The copy runs elevated, often as SYSTEM in a deployment, so its folder must be out of every user's reach from
// the moment it exists: made by one create that fails on any name already taken, with its security set by that
// create, never a folder found standing. Its name is drawn at random, so nobody can make or hold it beforehand.
// A restart deletes by path with full rights, so only where no one else can move the folder (or any folder
// above it) away may anything in it be left to the restart; the access lists of the place say where that is.

#include "app/private_folder.h"

#include "app/portable/relocation_paths.h"
#include "platform/administrators_only.h"
#include "platform/entry_open.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/process_image.h"
#include "engine/portable/product_key.h"
#include "platform/real_path.h"

#include <ntsecapi.h>

namespace derovavuruv {
namespace {

// Some read access, because a handle with none takes no part in sharing; no delete sharing, so that the folder
// can be neither renamed nor removed while we hold it; no DELETE access of our own, because the copy's current
// directory is opened without delete sharing and would be refused.
constexpr DWORD kHeldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Enough to be unguessable and never to meet a name made before.
constexpr size_t kRandomBytes = 16;

}  // namespace

ScopedHandle MakePrivateFolder(const PrivatePlace& place, PrivateLocation& made)
{
    PrivateFolderSecurity security;
    if (!security.IsValid())
        return ScopedHandle();
    // The folder is made relative to the place as opened here: what its path leads to later does not matter.
    const ScopedHandle parent
        = OpenEntry({nullptr, place.location.realFolder,
                     FILE_TRAVERSE | FILE_ADD_SUBDIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll})
              .handle;
    if (!parent.IsValid() || !IsRealFolder(parent.Get()) || !IsAt(parent.Get(), place.location.realFolder))
        return ScopedHandle();
    for (int attempt = 0; attempt < 4; ++attempt) {
        unsigned char random[kRandomBytes];
        if (!RtlGenRandom(random, sizeof(random)))
            return ScopedHandle();
        const std::wstring name = PrivateFolderName(kProductKey, random, sizeof(random));
        EntryOpen how{parent.Get(), name, kHeldAccess, kHeldSharing, AtLink::OpenIt, EntryKind::Folder};
        how.disposition = Disposition::CreateNew;
        how.security = security.Descriptor();
        Opened created = OpenEntry(how);
        ScopedHandle folder = std::move(created.handle);
        if (!folder.IsValid()) {
            if (created.status.error == ERROR_ALREADY_EXISTS || created.status.error == ERROR_FILE_EXISTS)
                continue;
            return ScopedHandle();
        }
        made = PrivateLocation{JoinName(place.location.folder, name), JoinName(place.location.realFolder, name)};
        // The place itself renamed meanwhile: the folder is ours, but its path would name something else.
        return IsAt(folder.Get(), made.realFolder) ? std::move(folder) : ScopedHandle();
    }
    return ScopedHandle();
}

}  // namespace derovavuruv
