#include "skin/skin_progress.h"

#include "framework/dc.h"
#include "resource.h"
#include "skin/mask_region.h"
#include "skin/skin_dpi.h"

namespace derovavuruv {

using skin::Resampling;

std::unique_ptr<CQzSkinProgressControl> CreateSkinProgress(CWnd* pParent, const SkinProgressArgs& args)
{
    auto bar = std::make_unique<CQzSkinProgressControl>();
    bar->Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(0, 0, 0, 0), pParent, args.id);
    bar->m_nX = args.x;
    bar->m_nY = args.y;
    bar->m_nDpi = WindowDpi(pParent ? pParent->GetSafeHwnd() : nullptr);
    bar->LoadSkin();
    bar->SetSkinRange(100);
    bar->SetSkinPos(0);
    bar->ApplyDpi(bar->m_nDpi);
    bar->ShowWindow(SW_HIDE);
    return bar;
}

void CQzSkinProgressControl::ApplyDpi(UINT nDpi)
{
    if (nDpi != m_nDpi) {
        m_nDpi = nDpi;
        LoadSkin();
    }
    BITMAP bm{};
    {
        CBitmap mask;
        if (mask.LoadBitmap(IDB_PROGRESS_MASK))
            mask.GetBitmap(&bm);
    }
    // Five rows more than the pictures, which the outline hides.
    MoveWindow(ScaleToDpi(m_nX, nDpi), ScaleToDpi(m_nY, nDpi), ScaleToDpi(bm.bmWidth, nDpi),
               ScaleToDpi(bm.bmHeight + 5, nDpi), TRUE);
}

void CQzSkinProgressControl::LoadSkin()
{
    m_bmpFill.DeleteObject();
    m_bmpBar.DeleteObject();
    m_bmpMask.DeleteObject();
    LoadBitmapForDpi(m_bmpFill, IDB_PROGRESS_FILL, m_nDpi, Resampling::Smooth);
    LoadBitmapForDpi(m_bmpBar, IDB_PROGRESS_BAR, m_nDpi, Resampling::Smooth);
    CRgn region;
    if (LoadBitmapForDpi(m_bmpMask, IDB_PROGRESS_MASK, m_nDpi, Resampling::Nearest)
        && region.Attach(MaskBitmapToRegion(m_bmpMask, this)))
        SetWindowRgn(region.Detach(), TRUE);
}

void CQzSkinProgressControl::SetSkinRange(int nUpper)
{
    m_fill.SetRange(nUpper);
    Invalidate(FALSE);
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, nUpper));
}

void CQzSkinProgressControl::SetSkinPos(int nPos)
{
    m_fill.SetPos(nPos);
    // The whole bar before the native control hears of the position: a control that repaints at once
    // (Wine's) then paints it whole, once, and one that does not leaves it to the next paint. Invalidated
    // after the message, it would be painted a second time.
    Invalidate(FALSE);
    SendMessage(PBM_SETPOS, static_cast<WPARAM>(m_fill.Pos()), 0);
    // Screen readers hear of the new value by this event, which Wine's progress control does not raise.
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CQzSkinProgressControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // OnPaint covers the client area
    default:
        return CProgressCtrl::WindowProc(message, wParam, lParam);
    }
}

void CQzSkinProgressControl::OnPaint()
{
    if (!m_bmpBar.GetSafeHandle() || !m_bmpFill.GetSafeHandle()) {
        Default();
        return;
    }
    CPaintDC dc(m_hWnd);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC memory(dc);
    {
        CSelectObject selected(memory, m_bmpBar);
        dc.BitBlt(0, 0, rc.Width(), rc.Height(), memory, 0, 0, SRCCOPY);
    }
    {
        CSelectObject selected(memory, m_bmpFill);
        dc.BitBlt(0, 0, m_fill.FillWidth(rc.Width()), rc.Height(), memory, 0, 0, SRCCOPY);
    }
}

}  // namespace derovavuruv
