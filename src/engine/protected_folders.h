// The folders that an install folder must never be, contain or (for some) lie below, gathered from this
// system as it is configured: redirected and moved folders count where they really are.
#pragma once

#include "engine/portable/install_location_rule.h"

namespace derovavuruv {

// As whole trees: the Windows folder; every profile of the registry's profile list but the user's own (other
// users', Default, Public); the common program files and WindowsApps of both Program Files; ProgramData's
// Microsoft; each local volume's $Recycle.Bin, RECYCLER, System Volume Information and Recovery. As folders:
// every folder of the system's known-folder set that has a path, the folder that holds the profiles, the
// temporary folder and both Program Files. And this computer's names. Each folder is given as its text and, where it exists, also as its real
// path. Call on the thread that removes: it initialises COM for itself.
ProtectedFolders GatherProtectedFolders();

}  // namespace derovavuruv
