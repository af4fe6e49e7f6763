// Where the uninstaller that the user or a tool started lies, as the copy it relocated itself to learns it. The
// first process hands its copy a handle on its own executable file, inherited by the copy alone, and tells it
// the handle's value; a path on the command line could name any folder, a handle names the very file. The copy
// takes that file for the started uninstaller only when it is a file on a disk that holds the very bytes of its
// own image without being that image. Nothing else counts: a copy started any other way knows no started
// uninstaller, and so no folder it may remove.
//
// The judgement comes in two steps, so that the window shows without reading two whole images first: at the
// copy's start only what costs nothing (a disk file, not a folder, not the copy's own image, and where it really
// lies), and the bytes when a removal checks the install folder, which is the first time they matter.
//
// Ownership: the object owns the handed handle from its acceptance at start until the comparison, which closes
// it whatever it finds (a started uninstaller held open could not be moved or deleted at the removal's end).
// Threads: made on the copy's main thread before anything else; then used by one thread at a time, the
// window's worker (one runs at a time, the next only after the last has ended) or the main thread of a silent
// run. It holds no lock.
#pragma once

#include "platform/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

class StartedUninstaller {
public:
    // Not known: the copy was handed nothing.
    StartedUninstaller();
    // Known already, by where it lies: the folder, and the file itself where there is one that a second run
    // would be started from. Nothing is left to compare.
    static StartedUninstaller Known(std::wstring folder, std::wstring path);

    StartedUninstaller(StartedUninstaller&&) noexcept = default;
    StartedUninstaller& operator=(StartedUninstaller&&) noexcept = default;

    // Compares the handed file's bytes with the copy's own image, the first time only, and closes the handle
    // whatever came of it; later calls return what the first found. True when the started uninstaller is known.
    bool Confirm();
    // Whether the handed file is still held, its bytes not compared yet.
    bool AwaitsComparison() const { return m_handed.IsValid(); }

    // The real path (verbatim) of the started uninstaller, and of the folder it lies in; empty when it is not
    // known. Before Confirm they are what the start read, not yet proven.
    const std::wstring& Path() const { return m_path; }
    const std::wstring& Folder() const { return m_folder; }
    // Why it is not known, for the log; empty when it is, or may still be.
    const std::wstring& Refusal() const { return m_refusal; }

private:
    friend StartedUninstaller IdentifyStartedUninstaller(HANDLE starter);
    void Refuse(std::wstring why);

    ScopedHandle m_handed;
    std::wstring m_path;
    std::wstring m_folder;
    std::wstring m_refusal;
};

// Judges the handle value the copy was told (0 when it was told none), as far as it costs nothing. Called before
// the copy opens anything itself, so that the value cannot name a handle of the copy's own making. An accepted
// handle is the returned object's; a handle that is not what it should be is left alone, since it may be
// nobody's or another's.
StartedUninstaller IdentifyStartedUninstaller(HANDLE starter);

}  // namespace derovavuruv
