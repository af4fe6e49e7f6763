// The uninstall engine: what the worker calls, in the order it calls it.
#pragma once

#include "engine/install_record.h"
#include "engine/running_program.h"
#include "engine/folder_tree.h"
#include "engine/reg_tree.h"
#include "engine/shortcuts.h"
#include "engine/force_delete.h"
