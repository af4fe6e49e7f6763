/*
 * Walks a folder search one entry ahead: FindFile puts the first match in m_next, then
 * FindNextFile moves it to m_current and fetches another. The accessors read m_current, so they
 * describe no entry until FindNextFile has run once.
 */
#include "framework/file_find.h"

#include <cwchar>
#include <vector>

CFileFind::CFileFind() : m_bNextReady(false), m_current(), m_next() {}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    m_hFind.Close();
    m_bNextReady = false;
    m_current = WIN32_FIND_DATAW();
    m_next = WIN32_FIND_DATAW();
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(const wchar_t* pattern)
{
    Close();
    if (!pattern)
        pattern = L"*.*";
    if (std::wcslen(pattern) >= MAX_PATH)
        return FALSE;

    m_hFind.Reset(::FindFirstFileW(pattern, &m_next));
    if (!m_hFind.IsValid())
        return FALSE;
    m_bNextReady = true;

    // Entries are reported by name only; their paths hang off the pattern's folder, made absolute once here so
    // that a later change of the current directory does not move them.
    std::vector<wchar_t> full(MAX_PATH);
    wchar_t* filePart = nullptr;
    DWORD length = ::GetFullPathNameW(pattern, static_cast<DWORD>(full.size()), full.data(), &filePart);
    // When the buffer is too small the result is the size needed, terminator included; on success
    // it is the length without the terminator, so it stays below the size.
    if (length >= full.size()) {
        full.resize(length + 1);
        length = ::GetFullPathNameW(pattern, static_cast<DWORD>(full.size()), full.data(), &filePart);
    }
    if (length == 0 || length >= full.size()) {
        Close();
        return FALSE;
    }
    // For "C:\Dir\*.*" filePart points at "*.*", which leaves "C:\Dir\"; it is null when the
    // pattern ends in a backslash, and the whole path is kept.
    std::wstring root(full.data(), filePart ? static_cast<size_t>(filePart - full.data()) : length);
    while (!root.empty() && (root.back() == L'\\' || root.back() == L'/'))
        root.pop_back();
    root += L'\\';
    m_strRoot = root;
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // Once the last match is current, further calls stop here and leave it current.
    if (!m_hFind.IsValid() || !m_bNextReady)
        return FALSE;
    m_current = m_next;
    m_bNextReady = ::FindNextFileW(m_hFind.Get(), &m_next) != FALSE;
    return m_bNextReady ? TRUE : FALSE;
}

CString CFileFind::GetFileName() const
{
    return CString(m_current.cFileName);
}

CString CFileFind::GetFilePath() const
{
    return m_strRoot + m_current.cFileName;
}

BOOL CFileFind::IsDots() const
{
    if (!IsDirectory())
        return FALSE;
    const wchar_t* name = m_current.cFileName;
    return (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) ? TRUE : FALSE;
}
