// The folders that an install folder must never be, contain or (for some) lie below, gathered from this
// system as it is configured: redirected and moved folders count where they really are.
#pragma once

#include "engine/portable/install_location_rule.h"

namespace derovavuruv {

// The Windows folder and the other users' profiles (from the registry's profile list) as whole trees; every
// folder of the system's known-folder set that has a path, the temporary folder and both Program Files as
// folders; this computer's names. Each folder is given as its text and, where it exists, also as its real
// path. Call on the thread that removes: it initialises COM for itself.
ProtectedFolders GatherProtectedFolders();

}  // namespace derovavuruv
