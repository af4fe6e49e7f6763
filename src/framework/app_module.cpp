#include "framework/app_module.h"

namespace derovavuruv::frame {

HINSTANCE ResourceModule()
{
    return ::GetModuleHandleW(nullptr);
}

std::wstring LoadText(UINT id)
{
    const wchar_t* resource = nullptr;
    // With a length of 0, LoadStringW hands out a read-only pointer into the resource itself.
    const int length = ::LoadStringW(ResourceModule(), id, reinterpret_cast<wchar_t*>(&resource), 0);
    if (length <= 0 || !resource)
        return std::wstring();
    return std::wstring(resource, static_cast<size_t>(length));
}

}  // namespace derovavuruv::frame
