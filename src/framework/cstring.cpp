#include "framework/cstring.h"

#include "framework/app_module.h"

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
