// A skinned test dialog that runs its test body from inside its own modal loop, and pixel captures.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "framework/dc.h"
#include "resource.h"
#include "skin/mask_dlg.h"

// Runs `body` once the dialog is up (from a message posted at WM_INITDIALOG), then ends the dialog.
class TestDialog : public derovavuruv::CMaskDlg {
public:
    TestDialog(UINT nMaskID, UINT nBkID, std::function<void(TestDialog&)> body)
        : CMaskDlg(IDD_MSG_DIALOG, {nMaskID, nBkID}, nullptr), m_body(std::move(body))
    {}

    BOOL OnInitDialog() override
    {
        // The base class goes first, so that its own setup is done before the body is queued.
        CMaskDlg::OnInitDialog();
        // Posted, not called: the body then runs from the modal loop, after initialisation has
        // returned.
        PostMessage(WM_APP);
        return TRUE;
    }
    using CMaskDlg::ApplyMaskRegion;

    // BN_CLICKED per control ID, and the check state each click found.
    std::map<int, int> clicks;
    std::map<int, std::vector<int>> checkAtClick;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            // Shown before the body runs, since captures copy what is on the window's own DC.
            ShowWindow(SW_SHOW);
            ::SetForegroundWindow(m_hWnd);
            m_body(*this);
            // Reached also when a failed ASSERT returns early from the body, so DoModal does not
            // hang.
            EndDialog(IDOK);
            return 0;
        }
        return CMaskDlg::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // BN_CLICKED is 0, as is the high word of a menu command; a non-null lParam tells that a
        // control sent it.
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
            ++clicks[LOWORD(wParam)];
            // Asked at once, while the click is being handled, so a later change of state cannot
            // hide what the click found.
            checkAtClick[LOWORD(wParam)].push_back(
                static_cast<int>(::SendMessageW(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0)));
            // The click stops here, so the base class never acts on it and a close button leaves
            // the test running.
            return TRUE;
        }
        return CMaskDlg::OnCommand(wParam, lParam);
    }

private:
    std::function<void(TestDialog&)> m_body;
};

// Lets pending messages (paints included) run.
inline void Pump()
{
    // Later rounds pick up messages that arrive only after the queue was first empty.
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(20);
    }
}

// The pixels of a window (its whole window rectangle) as 0x00RRGGBB, top row first.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const
    {
        // GDI leaves the top byte undefined, so it is masked off before colours are compared.
        // Coordinates are not checked: an x beyond the width reads from the next row.
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF;
    }
};

inline Capture CaptureWindow(HWND hWnd)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    Capture capture;
    capture.width = rc.right - rc.left;
    capture.height = rc.bottom - rc.top;
    BITMAPINFO info{};
    // The negative height puts the top row first, and at 32 bits a pixel the rows have no padding,
    // so the pixels can be copied as one block.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), capture.width, -capture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    // This DC starts at the corner of the window rectangle, not of the client area, and so matches
    // the size taken above.
    HDC window = ::GetWindowDC(hWnd);
    HBITMAP dib = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    {
        CMemoryDC memory(window);
        CSelectObject selected(memory, dib);
        ::BitBlt(memory, 0, 0, capture.width, capture.height, window, 0, 0, SRCCOPY);
        ::GdiFlush();
        // The bitmap owns these bits, so they are copied out before it is deleted; the flush above
        // made GDI finish drawing into them.
        auto* p = static_cast<const uint32_t*>(bits);
        capture.pixels.assign(p, p + static_cast<size_t>(capture.width) * static_cast<size_t>(capture.height));
    }
    ::ReleaseDC(hWnd, window);
    ::DeleteObject(dib);
    return capture;
}

inline void SaveBmp(const Capture& capture, const wchar_t* path)
{
    ::CreateDirectoryW(L"C:\\artifacts", nullptr);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{sizeof(info), capture.width, -capture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // Four bytes a pixel: 760 by 424 gives 1288960, and the 14 + 40 header bytes make a file of
    // 1289014.
    DWORD size = static_cast<DWORD>(capture.pixels.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + size;
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written;
    ::WriteFile(h, &file, sizeof(file), &written, nullptr);
    ::WriteFile(h, &info, sizeof(info), &written, nullptr);
    ::WriteFile(h, capture.pixels.data(), size, &written, nullptr);
    ::CloseHandle(h);
}
