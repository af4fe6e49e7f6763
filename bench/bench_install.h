// The installations the benchmark makes for the uninstallers to remove, and what it finds of them afterwards.
// An installation is a tree of files, the uninstaller as Uninstall.exe in its folder, the product's install
// record in the 32-bit registry view and the three shortcuts (desktop, Start menu, install folder): the
// same for our uninstaller and for the peer, whose script (bench/peer_uninstaller.nsi) names the same key
// and the same link.
#pragma once

#include <string>

namespace bench {

// 20,000 files: 20 top folders of 10 subfolders of 100 files each.
constexpr int kFilesPerTopFolder = 10 * 100;

// A tree of files in nested folders below `root`: topFolders x 10 subfolders x 100 small files.
bool MakeTree(const std::wstring& root, int topFolders);

// A whole installation in `folder`: the tree, `uninstaller` copied in as Uninstall.exe, the install record
// and the three shortcuts.
bool Install(const std::wstring& folder, int topFolders, const std::wstring& uninstaller);

// What is left of an installation after an uninstaller ran.
struct Leftovers {
    bool folder = false;
    int files = 0;             // below the folder
    bool uninstaller = false;  // <folder>\Uninstall.exe among those files
    bool registryKey = false;
    int shortcuts = 0;

    bool None() const { return !folder && !registryKey && shortcuts == 0; }
    // All gone but the uninstaller itself, which one that runs in place cannot delete.
    bool NoneButUninstaller() const { return files == (uninstaller ? 1 : 0) && !registryKey && shortcuts == 0; }
    std::wstring Describe() const;
};
Leftovers FindLeftovers(const std::wstring& folder);

// Removes whatever is left of an installation, so that the next one starts from nothing.
void RemoveInstallation(const std::wstring& folder);

}  // namespace bench
