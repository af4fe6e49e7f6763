// CFileFind: walks the entries of one folder search.
//
// Conventions: FindFile starts a search from a pattern such as "C:\Dir\*.*"; patterns of MAX_PATH (260) or
// more characters, and searches the system cannot start, fail and leave the finder closed. FindNextFile makes
// the next entry current and tells whether yet another follows, so the loop
//     while (more) { more = finder.FindNextFile(); ...use the current entry... }
// also handles the last entry. Entry paths are the search root (the pattern's folder made absolute by
// GetFullPathNameW, ending in exactly one backslash) plus the entry's name. The finder owns its search handle,
// closes it in Close, on a new FindFile and on destruction, and cannot be copied. One thread at a time.
#pragma once

#include "framework/cstring.h"
#include "framework/scoped_handle.h"

#include <windows.h>

class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    BOOL FindFile(const wchar_t* pattern = L"*.*");
    // Valid only after FindFile succeeded; FALSE when the entry just made current is the last one.
    BOOL FindNextFile();
    void Close();

    // The current entry (the one made current by the last FindNextFile).
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetRoot() const { return m_strRoot; }
    DWORD GetAttributes() const { return m_current.dwFileAttributes; }
    // TRUE when the current entry carries any of the attribute bits in mask.
    BOOL MatchesMask(DWORD mask) const { return (m_current.dwFileAttributes & mask) != 0; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    // The "." and ".." entries of a folder.
    BOOL IsDots() const;

private:
    ScopedFindHandle m_hFind;
    bool m_bNextReady;
    WIN32_FIND_DATAW m_current;
    WIN32_FIND_DATAW m_next;
    CString m_strRoot;
};
