#include "framework/cstring.h"

#include "framework/app_module.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

int CString::Find(const wchar_t* part, int start) const
{
    if (start < 0 || static_cast<size_t>(start) > m_text.size())
        return -1;
    const size_t at = m_text.find(part ? part : L"", static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

void CString::AppendFormatV(const wchar_t* format, va_list args)
{
    // The CRT's own wide printf (not mingw's C99 one): %s takes a wide string there, as the program expects.
    va_list counting;
    va_copy(counting, args);
    const int length = _vscwprintf(format, counting);
    va_end(counting);
    if (length <= 0)
        return;
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    _vsnwprintf(buffer.data(), buffer.size(), format, args);
    m_text.append(buffer.data(), static_cast<size_t>(length));
}

void CString::Format(const wchar_t* format, ...)
{
    m_text.clear();
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT id)
{
    m_text.clear();
    const wchar_t* resource = nullptr;
    // With a length of 0, LoadStringW hands out a read-only pointer into the resource itself.
    const int length = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<wchar_t*>(&resource), 0);
    if (length <= 0 || !resource)
        return FALSE;
    m_text.assign(resource, static_cast<size_t>(length));
    return TRUE;
}
