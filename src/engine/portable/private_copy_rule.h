// Which private folder a copy of the uninstaller runs from, told by the real path of its own image; free of
// Windows so that the host tests see it.
#pragma once

#include <string>

namespace derovavuruv {

// The name the copy has in its private folder.
inline constexpr wchar_t kCopyFileName[] = L"~un.bin";

// The folder that holds a copy at imageRealPath when that copy is "~un.bin" directly in a folder named
// "<key>-<something>" directly in realPlace; empty otherwise. Names are compared by equals, which ignores case
// as the file system does.
std::wstring FolderOfPrivateCopy(const std::wstring& imageRealPath, const std::wstring& realPlace,
                                 const std::wstring& productKey,
                                 bool (*equals)(const std::wstring&, const std::wstring&));

// A name of the form private folders are made with: the key, "-", and 32 lower-case hexadecimal digits. The key
// is compared by equals; the digits exactly, as they are made.
bool IsPrivateFolderName(const std::wstring& name, const std::wstring& productKey,
                         bool (*equals)(const std::wstring&, const std::wstring&));

}  // namespace derovavuruv
