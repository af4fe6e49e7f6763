// How the removal opens what it removes. Folders are held without delete sharing: while the uninstall holds
// them, nobody can rename, delete or replace them. Files and links are opened sharing everything, so that
// opening them disturbs no other program; they are deleted through that very handle.
#pragma once

#include <windows.h>

namespace derovavuruv {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kHeldFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kHeldFolderAccess = DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// A folder that another program holds without delete sharing can still be listed.
constexpr DWORD kListOnlyAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// Delete and read attributes only: some systems refuse write-attributes access to a read-only entry.
constexpr DWORD kEntryDeleteAccess = DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

}  // namespace derovavuruv
