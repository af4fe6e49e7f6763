#include "framework/bitmap.h"

#include "framework/app_module.h"
#include "framework/dc.h"

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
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
