#include "framework/bitmap.h"

#include "framework/app_module.h"
#include "framework/dc.h"

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // As a DIB section the resource's pixels are copied as they are. A device-dependent bitmap would be
    // converted to the screen's format on every load, which made the skin's loads the largest part of the
    // time before the window shows; drawing and reading pixels work the same on both.
    return Attach(static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource), IMAGE_BITMAP,
                                                    0, 0, LR_CREATEDIBSECTION)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

BOOL CBitmap::Attach(HBITMAP hBitmap)
{
    DeleteObject();
    m_hBitmap = hBitmap;
    return hBitmap != nullptr;
}

HBITMAP CBitmap::Detach()
{
    HBITMAP hBitmap = m_hBitmap;
    m_hBitmap = nullptr;
    return hBitmap;
}

BOOL CBitmap::DeleteObject()
{
    if (!m_hBitmap)
        return FALSE;
    BOOL deleted = ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    return deleted;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    if (!m_hBitmap)
        return 0;
    return ::GetObjectW(m_hBitmap, sizeof(BITMAP), pBitMap);
}
