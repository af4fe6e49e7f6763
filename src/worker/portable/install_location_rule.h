// Which install folders the worker may remove as a whole. The folder comes from the registry, so a broken
// or hostile record must not turn "remove the install folder" into "remove the drive".
#pragma once

#include <string>
#include <vector>

namespace derovavuruv {

// fullPath: the InstallLocation made absolute by the system. knownFolders: the shell's known folders
// (Windows, system, Program Files, ProgramData, users, profile, desktop, documents, Start menu, temp),
// also absolute. True only for a fully qualified folder (a drive letter with a backslash, or a UNC share
// with a folder below it) that is not a root and neither is nor contains a known folder, ignoring case.
bool IsRemovableInstallFolder(const std::wstring& fullPath, const std::vector<std::wstring>& knownFolders);

// The path without trailing backslashes, folded to lower case for comparison.
std::wstring ComparablePath(const std::wstring& path);

}  // namespace derovavuruv
