#include "framework/controls.h"

namespace derovavuruv::frame {

bool Button::Create(const wchar_t* caption, DWORD style, const RECT& rect, Window* parent, UINT id)
{
    return CreateControl(L"BUTTON", caption, style, rect, parent, id);
}

bool StaticText::Create(const wchar_t* text, DWORD style, const RECT& rect, Window* parent, UINT id)
{
    return CreateControl(L"STATIC", text, style, rect, parent, id);
}

bool ProgressBar::Create(DWORD style, const RECT& rect, Window* parent, UINT id)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    return CreateControl(PROGRESS_CLASSW, L"", style, rect, parent, id);
}

}  // namespace derovavuruv::frame
