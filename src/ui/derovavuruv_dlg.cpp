#include "ui/derovavuruv_dlg.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "framework/app_module.h"
#include "resource.h"
#include "worker/uninstall_messages.h"
#include "ui/msg_dlg.h"
#include "ui/window_failure.h"
#include "worker/uninstall_run.h"
#include "worker/uninstall_worker.h"

namespace derovavuruv {

namespace {

// Whether range upper and position pos would show the bar otherwise than it shows now.
bool ProgressShowsChange(CQzSkinProgressControl& bar, int pos, int upper)
{
    skin::ProgressFill next = bar.Fill();
    next.SetRange(upper);
    next.SetPos(pos);
    CRect client;
    bar.GetClientRect(&client);
    return next.Upper() != bar.Fill().Upper() || next.FillWidth(client.Width()) != bar.Fill().FillWidth(client.Width());
}

}  // namespace

CDeRovavuruvDlg::CDeRovavuruvDlg(CWnd* pParent)
    : CMaskDlg(IDD_DEROVAVURUV_DIALOG, {IDB_MAIN_MASK, IDB_MAIN_BK}, pParent),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
{}

BOOL CDeRovavuruvDlg::OnInitDialog()
{
    CMaskDlg::OnInitDialog();

    if (HMENU hSysMenu = GetSystemMenu(FALSE)) {
        CString about;
        about.LoadString(IDS_ABOUTBOX);
        if (!about.IsEmpty()) {
            ::AppendMenuW(hSysMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(hSysMenu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    CreateSkinControls();
    NameAndOrderControls();
    OnUninstallState(UNINSTALL_FAILED);
    // TRUE: the dialog manager focuses the first tab stop, 취소.
    return TRUE;
}

void CDeRovavuruvDlg::NameAndOrderControls()
{
    CString title;
    if (title.LoadString(IDS_TITLE_MAIN))
        SetWindowText(title);
    struct Named {
        CWnd* control;
        UINT name;
    };
    // Reading order: the question, then the choices, then the window's own buttons at the top right.
    const Named order[] = {
        {m_pTxtQuestion.get(), 0},
        {m_pTxtNote.get(), 0},
        {m_pTxtFarewell.get(), 0},
        {m_pProgress.get(), 0},
        {m_pBtnCancel.get(), IDS_NAME_CANCEL},
        {m_pBtnUninstall.get(), IDS_NAME_UNINSTALL},
        {m_pBtnFinish.get(), IDS_NAME_FINISH},
        {m_pBtnMinimize.get(), IDS_NAME_MINIMIZE},
        {m_pBtnCross.get(), IDS_NAME_CLOSE},
    };
    HWND previous = HWND_TOP;
    for (const Named& named : order) {
        if (!named.control)
            continue;
        CString name;
        if (named.name && name.LoadString(named.name))
            named.control->SetWindowText(name);
        ::SetWindowPos(*named.control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = *named.control;
    }
}

void CDeRovavuruvDlg::FocusControl(CWnd* control)
{
    if (control && ::GetActiveWindow() == m_hWnd)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->GetSafeHwnd()), TRUE);
}

void CDeRovavuruvDlg::OnDpiChanged(UINT nDpi)
{
    for (auto button : {&m_pBtnCross, &m_pBtnMinimize, &m_pBtnUninstall, &m_pBtnCancel, &m_pBtnFinish})
        if (*button)
            (*button)->ApplyDpi(nDpi);
    for (auto label : {&m_pTxtQuestion, &m_pTxtNote, &m_pTxtFarewell})
        if (*label)
            (*label)->ApplyDpi(nDpi);
    if (m_pProgress)
        m_pProgress->ApplyDpi(nDpi);
    Invalidate(TRUE);
}

namespace {

// The states in which a control of the table shows.
constexpr unsigned ShownIn(int state)
{
    return 1u << state;
}
constexpr unsigned kAsking = ShownIn(UNINSTALL_FAILED);
constexpr unsigned kRemoving = ShownIn(UNINSTALL_RUNNING);
constexpr unsigned kDone = ShownIn(UNINSTALL_SUCCEEDED);
constexpr unsigned kAlways = kAsking | kRemoving | kDone;

}  // namespace

// Buttons are check boxes where their face shows no check. Texts are as large as their one line. Three
// buttons share IDC_BTN_CLOSE and so one command.
struct CDeRovavuruvDlg::ControlRow {
    enum class Kind { Button, Text, Progress };
    Kind kind;
    UINT id;
    int x, y;
    UINT face, mask;
    bool checkBox;
    const wchar_t* text;
    int fontHeight;
    unsigned shownIn;
    std::unique_ptr<CSkinButton> CDeRovavuruvDlg::*button;
    std::unique_ptr<CQzSkinText> CDeRovavuruvDlg::*label;

    CWnd* Control(CDeRovavuruvDlg& dialog) const
    {
        switch (kind) {
        case Kind::Button:
            return (dialog.*button).get();
        case Kind::Text:
            return (dialog.*label).get();
        case Kind::Progress:
            break;
        }
        return dialog.m_pProgress.get();
    }
};

// In the order of creation; places in pixels from the dialog's upper left corner at 96 DPI.
const CDeRovavuruvDlg::ControlRow CDeRovavuruvDlg::kControlTable[] = {
    // kind, ID, place, face and outline, check box (buttons); text and font height (texts); the states in which
    // it shows; the member that holds it.
    {ControlRow::Kind::Button, IDC_BTN_CLOSE, 725, 18, IDB_BTN_CLOSE, IDB_BTN_CLOSE_MASK, false, nullptr, 0, kAlways,
     &CDeRovavuruvDlg::m_pBtnCross, nullptr},
    {ControlRow::Kind::Button, IDC_BTN_MINIMIZE, 677, 24, IDB_BTN_MINIMIZE, IDB_BTN_MINIMIZE_MASK, false, nullptr, 0,
     kAlways, &CDeRovavuruvDlg::m_pBtnMinimize, nullptr},
    {ControlRow::Kind::Text, IDC_TXT_QUESTION, 44, 136, 0, 0, false, L"정말 Brisklane 런처를 삭제하시겠어요?", 30,
     kAsking, nullptr, &CDeRovavuruvDlg::m_pTxtQuestion},
    {ControlRow::Kind::Text, IDC_TXT_NOTE, 44, 166, 0, 0, false, L"아직 많은 흥미로운 콘텐츠를 함께 나누지 못했는데…",
     22, kAsking, nullptr, &CDeRovavuruvDlg::m_pTxtNote},
    // The bar fixes its own pictures and size.
    {ControlRow::Kind::Progress, IDC_PROGRESS, 30, 380, 0, 0, false, nullptr, 0, kRemoving, nullptr, nullptr},
    {ControlRow::Kind::Button, IDC_BTN_UNINSTALL, 570, 336, IDB_BTN_UNINSTALL, IDB_BTN_UNINSTALL_MASK, true, nullptr, 0,
     kAsking, &CDeRovavuruvDlg::m_pBtnUninstall, nullptr},
    {ControlRow::Kind::Button, IDC_BTN_CLOSE, 380, 336, IDB_BTN_CANCEL, IDB_BTN_CANCEL_MASK, true, nullptr, 0, kAsking,
     &CDeRovavuruvDlg::m_pBtnCancel, nullptr},
    {ControlRow::Kind::Text, IDC_TXT_FAREWELL, 35, 350, 0, 0, false, L"다음 만남을 기대할게요.", 22, kDone, nullptr,
     &CDeRovavuruvDlg::m_pTxtFarewell},
    {ControlRow::Kind::Button, IDC_BTN_CLOSE, 570, 336, IDB_BTN_FINISH, IDB_BTN_FINISH_MASK, true, nullptr, 0, kDone,
     &CDeRovavuruvDlg::m_pBtnFinish, nullptr},
};

void CDeRovavuruvDlg::CreateSkinControls()
{
    for (const ControlRow& row : kControlTable) {
        switch (row.kind) {
        case ControlRow::Kind::Button:
            this->*row.button = CreateSkinButton(this, {row.id, row.x, row.y, row.face, row.mask, row.checkBox});
            break;
        case ControlRow::Kind::Text:
            // As large as the text on one line.
            this->*row.label = CreateSkinText(this, {row.id, row.text, row.x, row.y, 0, 0, row.fontHeight});
            break;
        case ControlRow::Kind::Progress:
            m_pProgress = CreateSkinProgress(this, row.id, row.x, row.y);
            break;
        }
    }
}

void CDeRovavuruvDlg::OnUninstallState(int nState)
{
    if (nState != UNINSTALL_FAILED && nState != UNINSTALL_RUNNING && nState != UNINSTALL_SUCCEEDED)
        return;
    // Hidden first, then shown: the window never shows two states' controls at once.
    for (bool shown : {false, true})
        for (const ControlRow& row : kControlTable)
            if (CWnd* control = row.Control(*this); control && ((row.shownIn & ShownIn(nState)) != 0) == shown)
                control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    switch (nState) {
    case UNINSTALL_FAILED:
        // The safe choice first, also when the question comes back after a failed run.
        FocusControl(m_pBtnCancel.get());
        break;
    case UNINSTALL_RUNNING:
        // The bar rather than wherever the hidden button's focus would go: a screen reader follows its
        // value from there.
        FocusControl(m_pProgress.get());
        break;
    default:
        FocusControl(m_pBtnFinish.get());
        break;
    }
}

LRESULT CDeRovavuruvDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_UNINSTALL_STATE: {
        const int state = static_cast<int>(wParam);
        // The worker posts a final state, with its outcome, as the last thing it does.
        if (m_bWorkerRunning && (state == UNINSTALL_FAILED || state == UNINSTALL_SUCCEEDED))
            OnWorkerDone(state, static_cast<UninstallOutcome>(lParam));
        else
            OnUninstallState(state);
        break;
    }
    case WM_QUERYENDSESSION:
        // Ending the session now would cut the removal short; the reason was given when it started.
        if (m_bWorkerRunning)
            return FALSE;
        break;
    case WM_UNINSTALL_CLOSE:
        OnCancel();
        break;
    case WM_UNINSTALL_START:
        OnUninstallStart();
        break;
    case WM_UNINSTALL_PROGRESS:
        // Progress reports that queued up behind this one supersede it: the bar could only ever show the
        // last of them, and handling each of tens of thousands in turn would slow the whole removal down.
        // Only progress is taken out of the queue, and every one of a run comes before its final state.
        for (MSG queued; PeekMessageW(&queued, m_hWnd, WM_UNINSTALL_PROGRESS, WM_UNINSTALL_PROGRESS, PM_REMOVE);) {
            wParam = queued.wParam;
            lParam = queued.lParam;
        }
        // Range before position: the position is clamped to the range in force when it is set; the range is set
        // only when it changes. A report that would paint the same pixels is passed over: of 20,000 files at most
        // one per pixel of the bar repaints it, so that the dialog does not slow the removal down.
        if (m_pProgress && ProgressShowsChange(*m_pProgress, static_cast<int>(wParam), static_cast<int>(lParam))) {
            if (static_cast<int>(lParam) != m_pProgress->Fill().Upper())
                m_pProgress->SetSkinRange(static_cast<int>(lParam));
            m_pProgress->SetSkinPos(static_cast<int>(wParam));
        }
        break;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    case WM_NCHITTEST:
        return OnNcHitTest(CPoint(lParam));
    default:
        break;
    }
    return CMaskDlg::WindowProc(message, wParam, lParam);
}

BOOL CDeRovavuruvDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_BTN_MINIMIZE:
            OnBtnMinimize();
            return TRUE;
        case IDC_BTN_CLOSE:
            OnBtnClose();
            return TRUE;
        case IDC_BTN_UNINSTALL:
            OnBtnUninstall();
            return TRUE;
        default:
            break;
        }
    }
    return CMaskDlg::OnCommand(wParam, lParam);
}

void CDeRovavuruvDlg::OnSysCommand(UINT nID, LPARAM)
{
    // The system keeps the low four bits of a system command for itself.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    Default();
}

void CDeRovavuruvDlg::OnPaint()
{
    CMaskDlg::OnPaint();
}

HCURSOR CDeRovavuruvDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

LRESULT CDeRovavuruvDlg::OnNcHitTest(CPoint)
{
    // The picture has no caption bar: all of it drags the window. Controls answer their own hit tests.
    return HTCAPTION;
}

void CDeRovavuruvDlg::OnBtnMinimize()
{
    ShowWindow(SW_SHOWMINIMIZED);
}

void CDeRovavuruvDlg::OnBtnClose()
{
    OnCancel();
}

void CDeRovavuruvDlg::OnBtnUninstall()
{
    // Posted, not handled here: the click returns before the worker starts.
    PostMessage(WM_UNINSTALL_START, 1, 1);
}

// No parent: the framework makes the active window, the main dialog, its owner.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX)
{}

void CDeRovavuruvDlg::OnUninstallStart()
{
    if (m_bWorkerRunning)
        return;
    UninstallStart start;
    start.dialogWindow = m_hWnd;
    start.session = m_pSession;
    std::unique_ptr<CWinThread> worker = StartUninstallWorker(start);
    if (!worker)
        return;
    // The previous worker, if any, has posted its final state and is only returning: letting go of its
    // object closes the handle and leaves the thread alone.
    m_pWorkerThread = std::move(worker);
    m_bWorkerRunning = true;
    CString reason;
    reason.LoadString(IDS_REMOVING);
    ::ShutdownBlockReasonCreate(m_hWnd, reason);
}

void CDeRovavuruvDlg::OnWorkerDone(int nState, UninstallOutcome outcome)
{
    // Before anything else changes: until the user has read why the run stopped, the dialog stays as the run
    // left it, a close is held and a logoff waits, as while the worker ran.
    if (const UINT stopMessage = StopMessageOf(outcome)) {
        CString text;
        text.LoadString(stopMessage);
        DWORD error = 0;
        if (!ShowSkinMessage(text, m_hWnd, &error)) {
            // Nobody learnt why the run stopped: the dialog ends now, as a failure, rather than wait for a close
            // that would read as the user's.
            NoteWindowFailure(m_pSession.get(), L"the message why the run stopped", error);
            m_bCloseWhenDone = true;
        }
    }
    m_bWorkerRunning = false;
    ::ShutdownBlockReasonDestroy(m_hWnd);
    if (m_bCloseWhenDone) {
        CMaskDlg::OnCancel();
        return;
    }
    OnUninstallState(nState);
}

void CDeRovavuruvDlg::OnOK()
{
    if (m_bWorkerRunning) {
        m_bCloseWhenDone = true;
        return;
    }
    CMaskDlg::OnOK();
}

void CDeRovavuruvDlg::OnCancel()
{
    if (m_bWorkerRunning) {
        m_bCloseWhenDone = true;
        return;
    }
    CMaskDlg::OnCancel();
}

bool CDeRovavuruvDlg::WaitForWorker(DWORD milliseconds)
{
    if (!m_pWorkerThread)
        return true;
    return ::WaitForSingleObject(m_pWorkerThread->m_hThread, milliseconds) == WAIT_OBJECT_0;
}

CDeRovavuruvDlg::~CDeRovavuruvDlg()
{
    // A worker outlives the dialog only by its last post, which fails once the window is gone; waiting for it
    // keeps its thread from running on into the end of the process.
    WaitForWorker(INFINITE);
}

}  // namespace derovavuruv
