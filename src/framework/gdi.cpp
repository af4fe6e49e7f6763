#include "framework/gdi.h"

#include "framework/app_module.h"
#include "framework/dc.h"

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // As a DIB section the resource's pixels are copied as they are. A device-dependent bitmap would be
    // converted to the screen's format on every load, which made the skin's loads the largest part of the
    // time before the window shows; drawing and reading pixels work the same on both.
    return Attach(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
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

BITMAPINFO TopDownPixels32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

CLogFont::CLogFont(const wchar_t* face, int height, int weight) : LOGFONTW{}
{
    lfHeight = height;
    lfWeight = weight;
    lfCharSet = DEFAULT_CHARSET;
    lfOutPrecision = OUT_DEFAULT_PRECIS;
    lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lfQuality = DEFAULT_QUALITY;
    lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // As CreateFontW does: a longer name is cut to what the structure holds.
    lstrcpynW(lfFaceName, face ? face : L"", LF_FACESIZE);
}
