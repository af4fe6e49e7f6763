// Where the relocated copy lives and how it is started; free of Windows so that the host tests see it.
#pragma once

#include <string>

namespace derovavuruv {

inline constexpr wchar_t kCopyFileName[] = L"~un.bin";

// The temporary path as the system returns it (ending in a backslash), one more backslash, then the key.
// The doubled backslash is kept: the file functions accept it, and the folder name stays what it always was.
std::wstring PrivateFolderPath(const std::wstring& tempPath, const std::wstring& productKey);
std::wstring CopyPath(const std::wstring& privateFolder);
// A name inside a folder given by its real path, as the system reads it back from a handle: with exactly one
// backslash between, also after a drive root, which alone comes back with a trailing backslash.
std::wstring JoinRealPath(const std::wstring& realFolder, const std::wstring& name);
// A folder beside the private folder for when the private folder cannot be had: its name, "-", the suffix.
std::wstring SiblingFolder(const std::wstring& privateFolder, const std::wstring& suffix);
// The folder that holds a copy at imageRealPath when that copy is "~un.bin" directly in the private folder
// realPrivateFolder or in one of its siblings; empty otherwise. Names are compared by equals, which ignores
// case as the file system does.
std::wstring FolderOfPrivateCopy(const std::wstring& imageRealPath, const std::wstring& realPrivateFolder,
                                 bool (*equals)(const std::wstring&, const std::wstring&));
// The copy's quoted path, one space, and the run switch; what follows it (the handed starter, the unattended
// switches) is the caller's.
std::wstring CopyCommandLine(const std::wstring& copyPath);

}  // namespace derovavuruv
