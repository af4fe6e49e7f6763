#include "engine/safe_place.h"

#include "platform/entry_open.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "engine/portable/change_rights_rule.h"
#include "platform/real_path.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace derovavuruv {
namespace {

constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

Trustee TrusteeOf(PSID sid)
{
    if (!sid || !::IsValidSid(sid))
        return Trustee::Other;
    if (::IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
        return Trustee::Administrators;
    if (::IsWellKnownSid(sid, WinLocalSystemSid))
        return Trustee::System;
    LPWSTR text = nullptr;
    bool trustedInstaller = false;
    if (::ConvertSidToStringSidW(sid, &text)) {
        trustedInstaller = std::wstring(text) == kTrustedInstaller;
        ::LocalFree(text);
    }
    return trustedInstaller ? Trustee::TrustedInstaller : Trustee::Other;
}

}  // namespace

bool ReadDescriptor(PSECURITY_DESCRIPTOR descriptor, ObjectSecurity& security)
{
    PSID owner = nullptr;
    PACL list = nullptr;
    BOOL defaulted = FALSE;
    BOOL present = FALSE;
    if (!descriptor || !::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)
        || !::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted))
        return false;
    if (!present)
        list = nullptr;
    security = ObjectSecurity{};
    security.owner = TrusteeOf(owner);
    security.hasAccessList = list != nullptr;
    for (DWORD index = 0; list && index < list->AceCount; ++index) {
        void* ace = nullptr;
        if (!::GetAce(list, index, &ace))
            continue;
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        AccessEntry entry;
        entry.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
        switch (header->AceType) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_DENIED_ACE_TYPE: {
            // Both kinds share one layout.
            const auto* simple = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
            entry.allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE;
            entry.mask = simple->Mask;
            entry.trustee = TrusteeOf(const_cast<DWORD*>(&simple->SidStart));
            break;
        }
        default:
            // A kind this judgement does not read: taken as granting everything to someone else.
            entry.mask = 0xFFFFFFFF;
            break;
        }
        security.entries.push_back(entry);
    }
    return true;
}

namespace {

// The owner and access list of what the handle is open on; false when they cannot be read.
bool ReadSecurity(HANDLE handle, ObjectSecurity& security)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    const bool read = ReadDescriptor(descriptor, security);
    ::LocalFree(descriptor);
    return read;
}

bool MayOnlyBeChangedByAdministrators(const std::wstring& path, std::uint32_t rights)
{
    const ScopedHandle handle = OpenEntry({nullptr, path, READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll}).handle;
    if (!handle.IsValid() || IsLink(handle.Get()))
        return false;
    ObjectSecurity security;
    return ReadSecurity(handle.Get(), security) && OnlyAdministratorsMayChange(security, rights);
}

// "\\?\C:\..." below the root only: a share's access lists are the server's business, and its paths are not ours
// to trust. A volume named by its GUID rather than its drive has no root by the path rules, and is refused too.
bool IsLocalVerbatimPath(const std::wstring& path)
{
    return path.compare(0, 4, L"\\\\?\\") == 0 && HasDriveRoot(path) && path.size() > RootLength(path)
        && path.back() != L'\\';
}

// The root ("\\?\C:\") and each folder below it down to, not including, the last name of path, each judged
// for the rights rightsFor gives it.
template <typename RightsFor>
bool FoldersAboveMayOnlyBeChangedByAdministrators(const std::wstring& path, RightsFor rightsFor)
{
    const size_t rootLength = RootLength(path);
    const std::wstring root = path.substr(0, rootLength);
    if (!MayOnlyBeChangedByAdministrators(root, rightsFor(root)))
        return false;
    for (size_t at = path.find(L'\\', rootLength); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        const std::wstring folder = path.substr(0, at);
        if (!MayOnlyBeChangedByAdministrators(folder, rightsFor(folder)))
            return false;
    }
    return true;
}

}  // namespace

bool OnlyAdministratorsCanChange(const std::wstring& verbatimPath, const std::wstring& closeFolder)
{
    if (!IsLocalVerbatimPath(verbatimPath))
        return false;
    auto rightsFor = [&](const std::wstring& folder) {
        const bool close
            = folder.size() >= closeFolder.size() && SamePathText(folder.substr(0, closeFolder.size()), closeFolder);
        return close ? FolderChangeRights() : AncestorChangeRights();
    };
    return FoldersAboveMayOnlyBeChangedByAdministrators(verbatimPath, rightsFor)
        && MayOnlyBeChangedByAdministrators(verbatimPath, EntryChangeRights());
}

bool OnlyAdministratorsCanMoveEntriesOf(const std::wstring& verbatimFolder)
{
    auto rightsFor = [](const std::wstring&) { return AncestorChangeRights(); };
    return IsLocalVerbatimPath(verbatimFolder)
        && FoldersAboveMayOnlyBeChangedByAdministrators(verbatimFolder, rightsFor)
        && MayOnlyBeChangedByAdministrators(verbatimFolder, AncestorChangeRights());
}

}  // namespace derovavuruv
