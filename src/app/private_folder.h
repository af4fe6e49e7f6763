// The private folder the copy runs from: made fresh for every run under a name nobody can guess, with an access
// list for Administrators and SYSTEM alone from its first moment, in one of the private places
// (engine/own_private_folder.h), which also tells the copy which folder is its own.
#pragma once

#include "engine/own_private_folder.h"
#include "platform/administrators_only.h"
#include "platform/scoped_handle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace derovavuruv {

// A new folder in the place under a fresh random name, made and opened in one step with PrivateFolderSecurity,
// and held (rename and deletion refused) for as long as the handle lives; made tells where. What stands at a
// name already is never opened: another name is drawn. Empty when no folder could be made (an owner that cannot
// be set: not run as an administrator).
ScopedHandle MakePrivateFolder(const PrivatePlace& place, PrivateLocation& made);

// Administrators as owner; full control for Administrators and SYSTEM, for the folder and what is made in it;
// nothing else, and nothing inherited from the place.
using PrivateFolderSecurity = AdministratorsOnly;

}  // namespace derovavuruv
