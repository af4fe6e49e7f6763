#include "skin/skin_progress.h"

#include "framework/dc.h"
#include "resource.h"
#include "skin/mask_region.h"

std::unique_ptr<CQzSkinProgressControl> CreateSkinProgress(CWnd* pParent, UINT nID, int x, int y)
{
    auto bar = std::make_unique<CQzSkinProgressControl>();
    bar->Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(0, 0, 0, 0), pParent, nID);
    bar->LoadSkin();
    bar->SetSkinRange(100);
    bar->SetSkinPos(0);
    BITMAP bm{};
    {
        CBitmap mask;
        if (mask.LoadBitmap(IDB_PROGRESS_MASK))
            mask.GetBitmap(&bm);
    }
    bar->MoveWindow(x, y, bm.bmWidth, bm.bmHeight + 5, TRUE);
    bar->ShowWindow(SW_HIDE);
    return bar;
}

void CQzSkinProgressControl::LoadSkin()
{
    m_bmpFill.DeleteObject();
    m_bmpBar.DeleteObject();
    m_bmpMask.DeleteObject();
    m_bmpFill.LoadBitmap(IDB_PROGRESS_FILL);
    m_bmpBar.LoadBitmap(IDB_PROGRESS_BAR);
    CRgn region;
    if (m_bmpMask.LoadBitmap(IDB_PROGRESS_MASK))
        region.Attach(MaskBitmapToRegion(m_bmpMask, this));
    m_hRgn = region.Detach();
    if (m_hRgn)
        SetWindowRgn(m_hRgn, TRUE);
}

void CQzSkinProgressControl::SetSkinRange(int nUpper)
{
    m_fill.SetRange(nUpper);
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, nUpper));
    Invalidate(FALSE);
}

void CQzSkinProgressControl::SetSkinPos(int nPos)
{
    m_fill.SetPos(nPos);
    SendMessage(PBM_SETPOS, static_cast<WPARAM>(m_fill.Pos()), 0);
    Invalidate(FALSE);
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
    CPaintDC dc(this);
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
