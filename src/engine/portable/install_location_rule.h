// Which install folders may be removed as a whole. The folder comes from the registry, which a hostile or
// broken installer may have written, and the removal runs elevated: "remove the install folder" must never
// become "remove the drive", the system, another user's files or the user's own documents.
//
// Two stages. Before anything is opened, the recorded text must name a folder at all (IsQualifiedFolderText).
// Once the folder is held, its real path, read from the handle, is judged against the protected folders
// (IsRemovableRealFolder). Case is compared by a function the caller passes in: on Windows the system's
// ordinal comparison, which folds all of Unicode as the file system does.
#pragma once

#include "platform/portable/path_text.h"

#include <string>
#include <vector>

namespace derovavuruv {

struct ProtectedFolders {
    // Refused when the folder is one of these, contains one or lies below one: the Windows folder, other
    // users' profiles.
    std::vector<std::wstring> wholeTrees;
    // Refused when the folder is one of these or contains one; a folder below them is where installs live:
    // the known folders (Program Files, the user's profile, documents, downloads, ...) and the temporary folder.
    std::vector<std::wstring> folders;
    // This computer's own names, which a UNC path may use to reach the local disks.
    std::vector<std::wstring> localServerNames;
};

// The recorded InstallLocation names a folder below the root of a drive ("C:\Games\Brisklane") or of a
// share ("\\server\share\Brisklane"): not relative, not a root, no "." or ".." segment, not a device or
// verbatim path (\\?\, \\.\ can name anything, a whole volume included). Forward slashes count as
// separators, as they do for the system. Length is no reason to refuse.
bool IsQualifiedFolderText(const std::wstring& recorded);

// The real path of a held folder ("\\?\C:\...", "\\?\UNC\server\share\..." or the plain forms) may be removed
// as a whole: qualified as above; not on a share of this computer (localhost, a loopback address, one of its
// own names) nor on an administrative share ("C$", "ADMIN$"); neither is, contains nor lies below a whole
// tree; neither is nor contains a protected folder. Protected folders given in verbatim form are compared in
// their plain form.
bool IsRemovableRealFolder(const std::wstring& realPath, const ProtectedFolders& protectedFolders,
                           PathTextEquals equals);

// How the folder to be removed is tied to the started uninstaller (startedFolder, its real path).
enum class Tie {
    // Any other folder, an ancestor further up included; so is every folder when the started uninstaller is not
    // known, however the run was started. A share is thus removed only when the uninstaller was started from
    // inside it.
    None,
    // The very folder the started uninstaller lies in.
    StartedFolder,
    // The folder that holds it, where the uninstaller lies in the launcher's own folder (launcherFolder, the
    // real path of the record's LauncherPath; empty when it names none). Such a folder may hold other things
    // than the install (C:\Games): it goes only where the record agrees with itself, which the caller checks on
    // the held folders (IsGameFolderDirectlyIn, and the recorded programs there).
    LaunchersParent,
};
Tie TieToStartedUninstaller(const std::wstring& installRealPath, const std::wstring& startedFolder,
                            const std::wstring& launcherFolder, PathTextEquals equals);

// The names that lead from a folder to a recorded program: those of below (a path relative to the folder,
// GamePath; empty for the folder itself), then run (GameRun, LauncherRun). Separators of either kind, doubled
// ones and "." are skipped, as the system skips them in the middle of a path. False where a name cannot be
// opened by itself as the system would read the joined path: ".." (which climbs out of the folder), a drive or
// stream colon, a wildcard, a name ending in a dot or a space (the system keeps those in the middle of a path
// and drops them at its end, so that one text names two files), or an empty run.
bool RecordedProgramNames(const std::wstring& below, const std::wstring& run, std::vector<std::wstring>& names);

// GamePath names a folder directly in the install folder: exactly one name, by the rule above.
bool IsGameFolderDirectlyIn(const std::wstring& gamePath);

// "\\?\C:\x" gives "C:\x", "\\?\UNC\server\share\x" gives "\\server\share\x"; other text is returned unchanged.
std::wstring WithoutVerbatimPrefix(const std::wstring& path);

// A server name that reaches this computer whatever its own name: "localhost" (and names below it), "." and
// "?" device forms, any IPv4 loopback address in any of the numeric spellings the system accepts
// (127.0.0.1, 127.1, 0x7f.1, 2130706433), 0.0.0.0, and the IPv6 loopback (::1, [::1], 0--1.ipv6-literal.net).
bool IsLoopbackServerName(const std::wstring& server);

}  // namespace derovavuruv
