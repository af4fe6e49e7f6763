// Deleting one file of the install folder whatever its attributes.
#pragma once

#include "framework/cstring.h"

// Deletes the file, clearing read-only, hidden and system first if a plain deletion fails, and as a last try
// opens it for deletion on close. True when it was deleted or will be once the last handle closes; false when
// every attempt failed (for instance another process holds it open without sharing). A file link is removed
// itself, never its target.
bool ForceDeleteFile(const CString& path);
