// Whether a path may be handed to the system for deletion at the next start. Then the system deletes by path,
// with full rights, following whatever the path leads to by that time: a path that someone below the
// administrators could change (rename a folder on it away, put a link in its place) could be made to lead to
// any file of the computer. The access lists are read from the volume's root down to the entry itself.
#pragma once

#include "engine/portable/change_rights_rule.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// True when verbatimPath ("\\?\C:\...") is on a local drive, no name on it is a link, and neither the entry nor
// any folder above it lets anyone but Administrators, SYSTEM and TrustedInstaller change it. closeFolder (a
// folder on the path) and the folders below it hold what is scheduled, so adding to them counts as a change
// too; above it only deleting or renaming does (change_rights_rule.h). False when anything cannot be read, and
// for a share or a volume named by its GUID rather than its drive.
bool OnlyAdministratorsCanChange(const std::wstring& verbatimPath, const std::wstring& closeFolder);

// True when verbatimFolder ("\\?\C:\...") is on a local drive, no name on it is a link, and neither it nor any
// folder above it lets anyone but the administrators delete or rename what it holds, or change who may: a
// folder made in it then stays where it was made. Adding to it may be open to everyone. False when anything
// cannot be read.
bool OnlyAdministratorsCanMoveEntriesOf(const std::wstring& verbatimFolder);

// The owner and access list of a security descriptor as the rule reads them (change_rights_rule.h): a trustee it
// does not know is anyone else, an entry of a kind it does not read grants everything. False when the
// descriptor cannot be read.
bool ReadDescriptor(PSECURITY_DESCRIPTOR descriptor, ObjectSecurity& security);

}  // namespace derovavuruv
