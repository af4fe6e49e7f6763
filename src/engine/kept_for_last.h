// The uninstaller that was started, which the install record names: it is what a run that is ended before its
// end, or that leaves something, is started from again, and a caller that waits for the outcome runs from it
// until it is told. The removal of the install folder leaves it and the folders leading to it where they are,
// held (folder_removal.h); once the rest is settled, the caller either lets it go (Remove) or leaves it for a
// second run (Leave). Let go, it is deleted if the system allows, or else moved into the parking folder
// through its handle (its folders go after it), to be deleted from there once its program has ended. Where
// the waiting caller runs from it and it cannot be moved there (the parking folder lies on another volume, or
// there is none), it is held where it is through the handle that deletes it, its folders with it, and all of
// them go once the caller has ended (AfterCaller): to the caller that is the same as a moved one. Where it
// can be none of these, it is settled like any entry in use.
//
// Ownership: the object owns what the removal left held for it, and the moved or held file's handle; not
// copyable. Used by the thread that runs the removal.
#pragma once

#include "engine/folder_removal.h"
#include "engine/install_listing.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <cstddef>
#include <memory>
#include <string>

namespace derovavuruv {

class LazyParkingFolder;

class KeptForLast {
public:
    KeptForLast() = default;
    KeptForLast(const KeptForLast&) = delete;
    KeptForLast& operator=(const KeptForLast&) = delete;

    std::wstring realPath;     // in: its real path in verbatim form
    bool callerWaits = false;  // in: the caller that waits for the outcome runs from it, and ends once told
    ScopedHandle moved;        // out: open for deletion, when it was moved
    std::wstring movedTo;      // out: where it was moved
    bool leftInPlace = false;  // out: found, and left where it is (Leave)

    // The listed file is the one kept for last. Only a file of its name costs a path.
    bool Is(const InstallListing& listing, const ListedFile& file) const;

    // Taken by the removal: the listing with the file kept for last (its index) and the folders that hold it,
    // still held.
    void Hold(InstallListing listing, size_t file);
    // The removal found it and left it for this stage.
    bool Waiting() const { return m_listing != nullptr; }

    // The stage: deletes it and then its folders, deepest first, as described above; what happens goes into
    // report. Nothing when it is not waiting.
    void Remove(LazyParkingFolder* parking, FolderRemovalReport& report);
    // Leaves it and its folders where they are, for a second run; their handles are closed.
    void Leave();

    // Remove held it where it is, in use by the waiting caller (the status that said so), for AfterCaller.
    bool HeldInPlace() const { return m_held.IsValid(); }
    const Status& HeldBecause() const { return m_heldBecause; }

    // Once the waiting caller has ended (callerEnded), or was waited for in vain: a moved file is deleted
    // through its handle, or else left to the parking folder's restart; a held one is deleted through its
    // handle and then its folders, deepest first, the install folder last; one that still cannot go is settled
    // like any entry in use, its folders with it. What happens goes into report. Nothing for neither.
    void AfterCaller(bool callerEnded, LazyParkingFolder* parking, FolderRemovalReport& report);

private:
    std::unique_ptr<InstallListing> m_listing;
    size_t m_file = 0;
    ScopedHandle m_held;
    Status m_heldBecause;
};

}  // namespace derovavuruv
