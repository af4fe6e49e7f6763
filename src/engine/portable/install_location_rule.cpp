/*
 * Decides from text alone whether a recorded install folder may be removed and how it relates to
 * the uninstaller that was started. Paths lose their verbatim prefix and are made canonical first,
 * because RootOf and the splitting into names look for single backslashes. IsRemovableRealFolder
 * starts from IsQualifiedFolderText, then turns down servers that mean this machine, shares ending
 * in a dollar sign and protected folders. The caller supplies the local server names, the
 * protected folders and the text comparison, so no disk or network is consulted here. A path with
 * no recognised root is refused.
 */
#include "engine/portable/install_location_rule.h"

#include <cstdint>

namespace derovavuruv {
namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

wchar_t AsciiLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Backslashes only, runs of them folded into one (but the two that open a UNC path), none at the end.
std::wstring Canonical(const std::wstring& path)
{
    std::wstring out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const wchar_t c = IsSeparator(path[i]) ? L'\\' : path[i];
        // A backslash after another is dropped unless it is the second character of the path, so
        // "C:\\Games//x" becomes "C:\Games\x" while "\\server" keeps both of its own.
        if (c == L'\\' && !out.empty() && out.back() == L'\\' && !(i == 1 && out.size() == 1))
            continue;
        out += c;
    }
    // Stops at "C:\", since "C:" without its backslash means the current folder of that drive and
    // RootOf would not accept it.
    while (out.size() > 1 && out.back() == L'\\' && !(out.size() == 3 && out[1] == L':'))
        out.pop_back();
    return out;
}

// A drive root leaves server and share empty, and callers tell a UNC root by its non-empty server.
struct Root {
    size_t length = 0;  // 0: not a drive or UNC root
    std::wstring server;
    std::wstring share;
};

// "C:\" gives 3; "\\server\share\" gives up to and with the share's backslash. Device and verbatim paths
// (\\?\, \\.\) and the NT form (\??\) are no root: they can name anything, a whole volume included.
Root RootOf(const std::wstring& path)
{
    Root root;
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && path[2] == L'\\') {
        root.length = 3;
        return root;
    }
    if (path.size() < 3 || path[0] != L'\\' || path[1] != L'\\' || path[2] == L'?' || path[2] == L'.')
        return root;
    const size_t serverEnd = path.find(L'\\', 2);
    if (serverEnd == std::wstring::npos || serverEnd == 2)
        return root;
    // The backslash after the share is required. Canonical strips a trailing one, so a bare
    // "\\server\share" has no root here and a whole share is never taken for a folder.
    const size_t shareEnd = path.find(L'\\', serverEnd + 1);
    if (shareEnd == std::wstring::npos || shareEnd == serverEnd + 1)
        return root;
    root.length = shareEnd + 1;
    root.server = path.substr(2, serverEnd - 2);
    root.share = path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    return root;
}

// A name the system would read as another one ("." and ".." by their meaning, "...", " " or ". ." because
// trailing dots and spaces are dropped), a stream (":"), or a wildcard.
bool IsPlainName(const std::wstring& name)
{
    size_t meaningful = name.size();
    // Trailing dots and spaces are skipped to see whether anything remains: "..", "..." and ". ."
    // all come down to zero and are refused.
    while (meaningful > 0 && (name[meaningful - 1] == L'.' || name[meaningful - 1] == L' '))
        --meaningful;
    if (meaningful == 0)
        return false;
    for (wchar_t c : name) {
        if (c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' || c == L'|' || c < 32)
            return false;
    }
    return true;
}

bool IsSameOrAncestor(const std::wstring& folder, const std::wstring& other, PathTextEquals equals)
{
    // The arguments change places: folder is the same as other or above it exactly when other is
    // at or below folder.
    return IsAtOrBelow(other, folder, equals);
}

bool IsSameFolder(const std::wstring& a, const std::wstring& b, PathTextEquals equals)
{
    return a.size() == b.size() && equals(a, b);
}

// The system's numeric IPv4 spellings: one to four parts, each decimal, octal (leading 0) or hexadecimal
// (0x); the last part fills the remaining bytes.
bool ParseIpv4(const std::wstring& text, std::uint32_t& address)
{
    std::uint64_t parts[4] = {};
    int count = 0;
    size_t at = 0;
    while (true) {
        // Refuses a fifth part, empty text, and a trailing dot, after which no part follows.
        if (count == 4 || at >= text.size())
            return false;
        unsigned base = 10;
        if (text[at] == L'0' && at + 1 < text.size() && (text[at + 1] == L'x' || text[at + 1] == L'X')) {
            base = 16;
            at += 2;
        } else if (text[at] == L'0' && at + 1 < text.size() && text[at + 1] != L'.') {
            // A lone "0", or one directly before a dot, stays decimal. Otherwise the leading zero
            // means octal, so "0177" is 127.
            base = 8;
        }
        std::uint64_t value = 0;
        size_t digits = 0;
        for (; at < text.size() && text[at] != L'.'; ++at, ++digits) {
            const wchar_t c = AsciiLower(text[at]);
            unsigned digit;
            if (c >= L'0' && c <= L'9')
                digit = static_cast<unsigned>(c - L'0');
            else if (c >= L'a' && c <= L'f')
                digit = static_cast<unsigned>(c - L'a' + 10);
            else
                return false;
            if (digit >= base)
                return false;
            value = value * base + digit;
            // Tested after each digit, so value is below 2^32 before the next multiplication and
            // the 64-bit arithmetic cannot overflow.
            if (value > 0xFFFFFFFFull)
                return false;
        }
        if (digits == 0 && base != 16)
            return false;
        parts[count++] = value;
        if (at >= text.size())
            break;
        ++at;  // the dot
    }
    // The limit for the last part, indexed by count - 1: alone it may fill 32 bits, after one part
    // 24, after two 16, after three 8.
    const std::uint64_t lastLimit[] = {0xFFFFFFFFull, 0xFFFFFFull, 0xFFFFull, 0xFFull};
    for (int i = 0; i + 1 < count; ++i)
        if (parts[i] > 0xFF)
            return false;
    if (parts[count - 1] > lastLimit[count - 1])
        return false;
    std::uint64_t value = parts[count - 1];
    for (int i = 0; i + 1 < count; ++i)
        value |= parts[i] << (24 - 8 * i);
    address = static_cast<std::uint32_t>(value);
    return true;
}

// True for the IPv6 loopback and unspecified addresses, also written IPv4-mapped (::ffff:127.0.0.1).
bool IsIpv6Loopback(const std::wstring& text)
{
    if (text.find(L':') == std::wstring::npos)
        return false;
    std::wstring address = text;
    // The zone after '%' names an interface and does not change which address is meant, so it is
    // cut off before parsing.
    const size_t zone = address.find(L'%');
    if (zone != std::wstring::npos)
        address.erase(zone);
    // An IPv4 tail takes the place of the last two groups.
    std::uint32_t mapped = 0;
    bool hasMapped = false;
    const size_t lastColon = address.rfind(L':');
    if (address.find(L'.', lastColon) != std::wstring::npos) {
        if (!ParseIpv4(address.substr(lastColon + 1), mapped))
            return false;
        hasMapped = true;
        address = address.substr(0, lastColon + 1) + L"0:0";
    }
    // Groups before "::" go to head and those after it to tail, and the zeros that "::" stands for
    // are put between them later.
    std::vector<std::uint32_t> head, tail;
    bool gap = false;
    size_t at = 0;
    // A leading "::" is taken here because the loop expects a group first and refuses an empty
    // one. For "::" alone the loop does not run and all eight groups become zero.
    if (address.compare(0, 2, L"::") == 0) {
        gap = true;
        at = 2;
    }
    while (at < address.size()) {
        const size_t end = address.find(L':', at);
        const std::wstring group = address.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (group.empty() || group.size() > 4)
            return false;
        std::uint32_t value = 0;
        for (wchar_t c : group) {
            c = AsciiLower(c);
            if (c >= L'0' && c <= L'9')
                value = value * 16 + static_cast<std::uint32_t>(c - L'0');
            else if (c >= L'a' && c <= L'f')
                value = value * 16 + static_cast<std::uint32_t>(c - L'a' + 10);
            else
                return false;
        }
        (gap ? tail : head).push_back(value);
        if (end == std::wstring::npos)
            break;
        at = end + 1;
        if (at < address.size() && address[at] == L':') {
            // A second "::" would leave the number of zeros on each side undecided, so the address
            // is refused.
            if (gap)
                return false;
            gap = true;
            ++at;
        }
    }
    // Without "::" exactly eight groups are needed. This check also keeps 8 - tail.size() below
    // from wrapping around.
    if (head.size() + tail.size() > 8 || (!gap && head.size() != 8))
        return false;
    std::vector<std::uint32_t> groups(head);
    // For "::1" head is empty and tail holds one group, so seven zeros come first and the 1 lands
    // in groups[7].
    groups.resize(8 - tail.size(), 0);
    groups.insert(groups.end(), tail.begin(), tail.end());
    bool zeroPrefix = true;
    for (int i = 0; i < 5; ++i)
        zeroPrefix = zeroPrefix && groups[static_cast<size_t>(i)] == 0;
    if (hasMapped && zeroPrefix && (groups[5] == 0xFFFF || groups[5] == 0))
        return (mapped >> 24) == 127 || mapped == 0;
    if (!zeroPrefix || groups[5] != 0 || groups[6] != 0)
        return false;
    return groups[7] == 0 || groups[7] == 1;
}

}  // namespace

std::wstring WithoutVerbatimPrefix(const std::wstring& path)
{
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        return L"\\\\" + path.substr(8);
    // Only a drive path loses this prefix. Other verbatim forms, such as a volume name, come back
    // unchanged, and RootOf then finds no root in them.
    if (path.compare(0, 4, L"\\\\?\\") == 0 && path.size() >= 6 && IsAsciiLetter(path[4]) && path[5] == L':')
        return path.substr(4);
    return path;
}

bool IsLoopbackServerName(const std::wstring& serverName)
{
    std::wstring server;
    for (wchar_t c : serverName)
        server += AsciiLower(c);
    // WebDAV spellings carry "@SSL" or "@port" after the host.
    const size_t at = server.find(L'@');
    if (at != std::wstring::npos)
        server.erase(at);
    // Brackets come off after the "@" part, so "[::1]@80" first becomes "[::1]" and then "::1".
    if (server.size() >= 2 && server.front() == L'[' && server.back() == L']')
        server = server.substr(1, server.size() - 2);
    // A name with nothing left counts as this machine, which makes IsRemovableRealFolder refuse
    // the path.
    if (server.empty() || server == L"." || server == L"?")
        return true;
    const std::wstring localhost = L"localhost";
    // The length test demands at least one character before ".localhost", so "a.localhost"
    // matches.
    if (server == localhost
        || (server.size() > localhost.size() + 1
            && server.compare(server.size() - localhost.size() - 1, std::wstring::npos, L".localhost") == 0))
        return true;
    const std::wstring literal = L".ipv6-literal.net";
    if (server.size() > literal.size()
        && server.compare(server.size() - literal.size(), std::wstring::npos, literal) == 0) {
        // This spelling writes colons as '-' and the zone's '%' as 's': "fe80--1s4" turns into
        // "fe80::1%4". The text is already lower case, so testing for a small 's' is enough.
        std::wstring address = server.substr(0, server.size() - literal.size());
        for (wchar_t& c : address) {
            if (c == L'-')
                c = L':';
            else if (c == L's')
                c = L'%';
        }
        return IsIpv6Loopback(address);
    }
    std::uint32_t ipv4 = 0;
    // Tried before IPv6. An ordinary host name fails at its first character that is no digit of
    // the base, and then fails IsIpv6Loopback for want of a colon.
    if (ParseIpv4(server, ipv4))
        return (ipv4 >> 24) == 127 || ipv4 == 0;
    return IsIpv6Loopback(server);
}

bool IsQualifiedFolderText(const std::wstring& recorded)
{
    const std::wstring path = Canonical(recorded);
    const Root root = RootOf(path);
    // Refuses text without a root and also the root itself: "C:\" has root length 3 and size 3, so
    // there is no folder below it to remove.
    if (root.length == 0 || root.length >= path.size())
        return false;
    if (!root.server.empty() && (!IsPlainName(root.server) || !IsPlainName(root.share)))
        return false;
    size_t start = root.length;
    // Walks the names below the root. Canonical has folded the separators, so one bad name, such
    // as the ".." in "C:\Games\..\x", refuses the whole path.
    while (start <= path.size()) {
        const size_t end = path.find(L'\\', start);
        const std::wstring name = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!IsPlainName(name))
            return false;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool IsRemovableRealFolder(const std::wstring& realPath, const ProtectedFolders& protectedFolders,
                           PathTextEquals equals)
{
    const std::wstring folder = Canonical(WithoutVerbatimPrefix(realPath));
    if (!IsQualifiedFolderText(folder))
        return false;
    const Root root = RootOf(folder);
    // A non-empty server means RootOf found a UNC root, and it accepts one only with a non-empty
    // share, which the call to back() below relies on.
    if (!root.server.empty()) {
        if (IsLoopbackServerName(root.server))
            return false;
        for (const std::wstring& name : protectedFolders.localServerNames)
            if (!name.empty() && equals(root.server, name))
                return false;
        // C$, ADMIN$ and the like reach a whole disk or the Windows folder of a machine.
        if (root.share.back() == L'$')
            return false;
    }
    for (const std::wstring& tree : protectedFolders.wholeTrees) {
        const std::wstring protectedTree = Canonical(WithoutVerbatimPrefix(tree));
        // Tested both ways: removing a folder above the tree would take the tree along, and a
        // folder inside it belongs to it.
        if (IsSameOrAncestor(folder, protectedTree, equals) || IsSameOrAncestor(protectedTree, folder, equals))
            return false;
    }
    for (const std::wstring& known : protectedFolders.folders) {
        // Tested one way only. With "D:\Shared" listed here, "D:\Shared" and anything above it are
        // refused but "D:\Shared\Game" is allowed; listed in wholeTrees, it would refuse that one
        // too.
        if (IsSameOrAncestor(folder, Canonical(WithoutVerbatimPrefix(known)), equals))
            return false;
    }
    return true;
}

Tie TieToStartedUninstaller(const std::wstring& installRealPath, const std::wstring& startedFolder,
                            const std::wstring& launcherFolder, PathTextEquals equals)
{
    const std::wstring folder = Canonical(WithoutVerbatimPrefix(installRealPath));
    const std::wstring started = Canonical(WithoutVerbatimPrefix(startedFolder));
    // Without this, two empty paths would compare as the same folder and give a tie.
    if (folder.empty() || started.empty())
        return Tie::None;
    if (IsSameFolder(folder, started, equals))
        return Tie::StartedFolder;
    const std::wstring launcher = Canonical(WithoutVerbatimPrefix(launcherFolder));
    const size_t slash = started.rfind(L'\\');
    // The parent counts only when the uninstaller was started from the launcher's own folder:
    // started in "C:\App\Launcher", an install at "C:\App" is tied. The root test refuses a parent
    // that is a root: for "C:\Launcher" the slash is at 2 and the root length is 3.
    const bool parent = !launcher.empty() && IsSameFolder(started, launcher, equals) && slash != std::wstring::npos
        && RootOf(started).length <= slash && IsSameFolder(folder, started.substr(0, slash), equals);
    return parent ? Tie::LaunchersParent : Tie::None;
}

bool RecordedProgramNames(const std::wstring& below, const std::wstring& run, std::vector<std::wstring>& names)
{
    names.clear();
    auto add = [&](const std::wstring& name) {
        // Empty parts and "." add nothing and are no error, so leading, doubled or trailing
        // separators in below do no harm.
        if (name.empty() || name == L".")
            return true;
        // Stricter than IsPlainName, which accepts "Game.": the system drops a trailing dot or
        // space, so the recorded name would differ from the one on disk.
        if (name == L".." || !IsPlainName(name) || name.back() == L'.' || name.back() == L' ')
            return false;
        names.push_back(name);
        return true;
    };
    size_t start = 0;
    // The bound includes below.size(), so empty text gives one empty part, which add skips. After
    // the last part start is size + 1 and the loop ends.
    while (start <= below.size()) {
        size_t end = start;
        while (end < below.size() && !IsSeparator(below[end]))
            ++end;
        if (!add(below.substr(start, end - start))) {
            names.clear();
            return false;
        }
        start = end + 1;
    }
    // An empty run or "." is refused before add, which would skip it and report success with no
    // program name. On success the last name is the program: "bin\x64" with "game.exe" gives bin,
    // x64, game.exe.
    if (run.empty() || run == L"." || run.find_first_of(L"\\/") != std::wstring::npos || !add(run)) {
        names.clear();
        return false;
    }
    return true;
}

bool IsGameFolderDirectlyIn(const std::wstring& gamePath)
{
    std::vector<std::wstring> names;
    // The fixed "run" contributes one name, so a count of two means exactly one folder: "Game" and
    // ".\Game\" pass, while "Game\bin" gives three and an empty path one.
    return RecordedProgramNames(gamePath, L"run", names) && names.size() == 2;
}

}  // namespace derovavuruv
