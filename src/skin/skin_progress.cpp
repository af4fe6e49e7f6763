#include "skin/skin_progress.h"

#include "framework/dc.h"
#include "resource.h"
#include "skin/mask_region.h"
#include "skin/skin_dpi.h"

namespace derovavuruv {

using skin::Resampling;

std::unique_ptr<SkinProgress> CreateSkinProgress(frame::Window* parent, UINT id, int x, int y)
{
    auto bar = std::make_unique<SkinProgress>();
    bar->Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, frame::Rect(0, 0, 0, 0), parent, id);
    bar->m_x = x;
    bar->m_y = y;
    bar->m_dpi = WindowDpi(parent ? parent->Handle() : nullptr);
    bar->LoadSkin();
    bar->SetSkinRange(100);
    bar->SetSkinPos(0);
    bar->ApplyDpi(bar->m_dpi);
    bar->ShowWindow(SW_HIDE);
    return bar;
}

void SkinProgress::ApplyDpi(UINT dpi)
{
    if (dpi != m_dpi) {
        m_dpi = dpi;
        LoadSkin();
    }
    BITMAP bm{};
    {
        frame::Bitmap mask;
        if (mask.Load(IDB_PROGRESS_MASK))
            mask.Describe(&bm);
    }
    // Five rows more than the pictures, which the outline hides.
    MoveWindow(ScaleToDpi(m_x, dpi), ScaleToDpi(m_y, dpi), ScaleToDpi(bm.bmWidth, dpi),
               ScaleToDpi(bm.bmHeight + 5, dpi), TRUE);
}

void SkinProgress::LoadSkin()
{
    m_fullBar.Delete();
    m_emptyBar.Delete();
    m_mask.Delete();
    LoadBitmapForDpi(m_fullBar, IDB_PROGRESS_FILL, m_dpi, Resampling::Smooth);
    LoadBitmapForDpi(m_emptyBar, IDB_PROGRESS_BAR, m_dpi, Resampling::Smooth);
    frame::Region region;
    if (LoadBitmapForDpi(m_mask, IDB_PROGRESS_MASK, m_dpi, Resampling::Nearest)
        && region.Attach(MaskBitmapToRegion(m_mask, this)))
        SetWindowRgn(region.Detach(), TRUE);
}

void SkinProgress::SetSkinRange(int upper)
{
    m_fill.SetRange(upper);
    Invalidate(FALSE);
    Send(PBM_SETRANGE, 0, MAKELPARAM(0, upper));
}

void SkinProgress::SetSkinPos(int pos)
{
    m_fill.SetPos(pos);
    // The whole bar before the native control hears of the position: a control that repaints at once
    // (Wine's) then paints it whole, once, and one that does not leaves it to the next paint. Invalidated
    // after the message, it would be painted a second time.
    Invalidate(FALSE);
    Send(PBM_SETPOS, static_cast<WPARAM>(m_fill.Pos()), 0);
    // Screen readers hear of the new value by this event, which Wine's progress control does not raise.
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

LRESULT SkinProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // OnPaint covers the client area
    default:
        return frame::ProgressBar::WindowProc(message, wParam, lParam);
    }
}

void SkinProgress::OnPaint()
{
    if (!m_emptyBar.Handle() || !m_fullBar.Handle()) {
        Default();
        return;
    }
    frame::PaintDc dc(Handle());
    frame::Rect rc;
    GetClientRect(&rc);
    frame::MemoryDc memory(dc);
    {
        frame::SelectedObject selected(memory, m_emptyBar);
        dc.BitBlt(0, 0, rc.Width(), rc.Height(), memory, 0, 0, SRCCOPY);
    }
    {
        frame::SelectedObject selected(memory, m_fullBar);
        dc.BitBlt(0, 0, m_fill.FillWidth(rc.Width()), rc.Height(), memory, 0, 0, SRCCOPY);
    }
}

}  // namespace derovavuruv
