#include "framework/gdi.h"

#include "framework/app_module.h"
#include "framework/dc.h"

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // As a DIB section the resource's pixels are copied as they are. A device-dependent bitmap would be
    // converted to the screen's format on every load, which made the skin's loads the largest part of the
    // time before the window shows; drawing and reading pixels work the same on both.
    return Attach(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource), IMAGE_BITMAP, 0, 0,
                               LR_CREATEDIBSECTION));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    if (!GetSafeHandle())
        return 0;
    return ::GetObjectW(GetSafeHandle(), sizeof(BITMAP), pBitMap);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, const wchar_t* lpszFacename)
{
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                lpszFacename));
}
