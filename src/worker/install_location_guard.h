// The last check before the worker removes anything: is the recorded install folder one that may be
// removed as a whole?
#pragma once

#include "framework/cstring.h"

namespace derovavuruv {
bool IsRemovableInstallLocation(const CString& installLocation);
}
