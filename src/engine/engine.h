// The uninstall engine: what the worker calls, in the order it calls it.
#pragma once

#include "engine/install_record.h"
#include "engine/protected_folders.h"
#include "engine/install_folder.h"
#include "engine/running_program.h"
#include "engine/holding_programs.h"
#include "engine/reg_tree.h"
#include "engine/shortcuts.h"
#include "engine/folder_removal.h"
#include "engine/kept_for_last.h"
#include "engine/parking_folder.h"
#include "engine/own_private_folder.h"
