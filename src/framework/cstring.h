// CString: the program's text type, UTF-16 over std::wstring.
//
// Conventions: a value type (copyable, owns its characters). LoadString reads the module's string table. Any thread may use its own
// instances; instances are not shared between threads without the caller's care.
#pragma once

#include <windows.h>
#include <string>

class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    CString(const wchar_t* text, int length) : m_text(text, static_cast<size_t>(length)) {}
    CString(const std::wstring& text) : m_text(text) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    operator const wchar_t*() const { return m_text.c_str(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    const std::wstring& str() const { return m_text; }

    CString& operator=(const wchar_t* text)
    {
        m_text = text ? text : L"";
        return *this;
    }
    CString& operator+=(const CString& more)
    {
        m_text += more.m_text;
        return *this;
    }
    CString& operator+=(const wchar_t* more)
    {
        m_text += more ? more : L"";
        return *this;
    }
    CString& operator+=(wchar_t ch)
    {
        m_text += ch;
        return *this;
    }
    friend CString operator+(CString a, const CString& b)
    {
        a += b;
        return a;
    }
    friend CString operator+(CString a, const wchar_t* b)
    {
        a += b;
        return a;
    }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(CString a, wchar_t b)
    {
        a += b;
        return a;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_text == (b ? b : L""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }

    // FALSE (and an empty text) when the string resource is missing.
    BOOL LoadString(UINT id);

private:
    std::wstring m_text;
};
