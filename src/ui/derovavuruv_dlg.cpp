#include "ui/derovavuruv_dlg.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <variant>

#include "framework/app_module.h"
#include "resource.h"
#include "worker/uninstall_messages.h"
#include "ui/msg_dlg.h"
#include "ui/window_failure.h"
#include "ui/outcome_message.h"
#include "worker/portable/program_names.h"
#include "worker/uninstall_run.h"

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

// Whether a message tells why a run stopped, or what a removal left, and its text (empty where the string cannot
// be loaded). A run that stopped for programs holding the install names them where the text holds "%s".
bool StopMessageText(UninstallOutcome outcome, UninstallSession* session, CString& text)
{
    const std::wstring holders
        = outcome == UninstallOutcome::Busy && session ? ProgramNamesText(session->holding.TakeNames()) : L"";
    const UINT id = holders.empty() ? StopMessageOf(outcome) : IDS_PROGRAMS_HOLD_INSTALL;
    if (id == 0)
        return false;
    text.LoadString(id);
    std::wstring filled = text.GetString();
    if (const size_t at = filled.find(L"%s"); !holders.empty() && at != std::wstring::npos) {
        filled.replace(at, 2, holders);
        text = CString(filled);
    }
    return true;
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

namespace {

// What the window shows. The worker's posted states name them by the run (a run that failed leaves the
// question asked again); the window keeps its own names for them.
enum class DialogState { Asking, Uninstalling, Finished };

// The state a posted WM_UNINSTALL_STATE enters; none for any other value, which changes nothing.
std::optional<DialogState> StateEntered(int posted)
{
    switch (posted) {
    case UNINSTALL_FAILED:
        return DialogState::Asking;
    case UNINSTALL_RUNNING:
        return DialogState::Uninstalling;
    case UNINSTALL_SUCCEEDED:
        return DialogState::Finished;
    default:
        break;
    }
    return std::nullopt;
}

// The states in which a control of the table shows.
constexpr unsigned ShownIn(DialogState state)
{
    return 1u << static_cast<unsigned>(state);
}
constexpr unsigned kAsking = ShownIn(DialogState::Asking);
constexpr unsigned kRemoving = ShownIn(DialogState::Uninstalling);
constexpr unsigned kDone = ShownIn(DialogState::Finished);
constexpr unsigned kAlways = kAsking | kRemoving | kDone;

// A control of the table: what its creation call takes, filled by name, and the member that holds what it makes.
template <typename Args, typename Control, std::unique_ptr<Control> (*CreateCall)(CWnd*, const Args&)> struct Made {
    Args args;
    std::unique_ptr<Control> CDeRovavuruvDlg::*member;

    void Create(CDeRovavuruvDlg& dialog) const { dialog.*member = CreateCall(&dialog, args); }
    Control* Get(CDeRovavuruvDlg& dialog) const { return (dialog.*member).get(); }
};

using Button = Made<SkinButtonArgs, CSkinButton, CreateSkinButton>;
using Text = Made<SkinTextArgs, CQzSkinText, CreateSkinText>;
using Progress = Made<SkinProgressArgs, CQzSkinProgressControl, CreateSkinProgress>;

}  // namespace

struct CDeRovavuruvDlg::ControlRow {
    std::variant<Button, Text, Progress> control;
    unsigned shownIn;

    CWnd* Control(CDeRovavuruvDlg& dialog) const
    {
        return std::visit([&dialog](const auto& made) -> CWnd* { return made.Get(dialog); }, control);
    }
};

// In the order of creation; places in pixels from the dialog's upper left corner at 96 DPI. Buttons are check
// boxes where their face shows no check. Texts are as large as their one line. Three buttons share
// IDC_BTN_CLOSE and so one command. The bar fixes its own pictures and size.
const CDeRovavuruvDlg::ControlRow CDeRovavuruvDlg::kControlTable[] = {
    {Button{{.id = IDC_BTN_CLOSE, .x = 725, .y = 18, .face = IDB_BTN_CLOSE, .mask = IDB_BTN_CLOSE_MASK},
            &CDeRovavuruvDlg::m_pBtnCross},
     kAlways},
    {Button{{.id = IDC_BTN_MINIMIZE, .x = 677, .y = 24, .face = IDB_BTN_MINIMIZE, .mask = IDB_BTN_MINIMIZE_MASK},
            &CDeRovavuruvDlg::m_pBtnMinimize},
     kAlways},
    {Text{{.id = IDC_TXT_QUESTION,
           .text = L"정말 Brisklane 런처를 삭제하시겠어요?",
           .x = 44,
           .y = 136,
           .fontHeight = 30},
          &CDeRovavuruvDlg::m_pTxtQuestion},
     kAsking},
    {Text{{.id = IDC_TXT_NOTE,
           .text = L"아직 많은 흥미로운 콘텐츠를 함께 나누지 못했는데…",
           .x = 44,
           .y = 166,
           .fontHeight = 22},
          &CDeRovavuruvDlg::m_pTxtNote},
     kAsking},
    {Progress{{.id = IDC_PROGRESS, .x = 30, .y = 380}, &CDeRovavuruvDlg::m_pProgress}, kRemoving},
    {Button{{.id = IDC_BTN_UNINSTALL,
             .x = 570,
             .y = 336,
             .face = IDB_BTN_UNINSTALL,
             .mask = IDB_BTN_UNINSTALL_MASK,
             .checkBox = true},
            &CDeRovavuruvDlg::m_pBtnUninstall},
     kAsking},
    {Button{{.id = IDC_BTN_CLOSE,
             .x = 380,
             .y = 336,
             .face = IDB_BTN_CANCEL,
             .mask = IDB_BTN_CANCEL_MASK,
             .checkBox = true},
            &CDeRovavuruvDlg::m_pBtnCancel},
     kAsking},
    {Text{{.id = IDC_TXT_FAREWELL, .text = L"다음 만남을 기대할게요.", .x = 35, .y = 350, .fontHeight = 22},
          &CDeRovavuruvDlg::m_pTxtFarewell},
     kDone},
    {Button{{.id = IDC_BTN_CLOSE,
             .x = 570,
             .y = 336,
             .face = IDB_BTN_FINISH,
             .mask = IDB_BTN_FINISH_MASK,
             .checkBox = true},
            &CDeRovavuruvDlg::m_pBtnFinish},
     kDone},
};

void CDeRovavuruvDlg::CreateSkinControls()
{
    for (const ControlRow& row : kControlTable)
        std::visit([this](const auto& made) { made.Create(*this); }, row.control);
}

void CDeRovavuruvDlg::OnDpiChanged(UINT nDpi)
{
    for (const ControlRow& row : kControlTable)
        std::visit(
            [this, nDpi](const auto& made) {
                if (auto* control = made.Get(*this))
                    control->ApplyDpi(nDpi);
            },
            row.control);
    Invalidate(TRUE);
}

void CDeRovavuruvDlg::OnUninstallState(int nState)
{
    const std::optional<DialogState> state = StateEntered(nState);
    if (!state)
        return;
    // Hidden first, then shown: the window never shows two states' controls at once.
    for (bool shown : {false, true})
        for (const ControlRow& row : kControlTable)
            if (CWnd* control = row.Control(*this); control && ((row.shownIn & ShownIn(*state)) != 0) == shown)
                control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    switch (*state) {
    case DialogState::Asking:
        // The safe choice first, also when the question comes back after a failed run.
        FocusControl(m_pBtnCancel.get());
        break;
    case DialogState::Uninstalling:
        // The bar rather than wherever the hidden button's focus would go: a screen reader follows its
        // value from there.
        FocusControl(m_pProgress.get());
        break;
    case DialogState::Finished:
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
    // The previous worker, if any, has posted its final state and is only returning: the start waits for
    // that, briefly. A worker that cannot start leaves the question as it was.
    auto forThread = std::make_unique<UninstallStart>(start);
    if (!m_workerThread.Start(UninstallThreadProc, forThread.get()).Ok())
        return;
    // From here the start is the thread's.
    forThread.release();
    m_bWorkerRunning = true;
    CString reason;
    reason.LoadString(IDS_REMOVING);
    ::ShutdownBlockReasonCreate(m_hWnd, reason);
}

void CDeRovavuruvDlg::OnWorkerDone(int nState, UninstallOutcome outcome)
{
    // Before anything else changes: until the user has read why the run stopped, the dialog stays as the run
    // left it, a close is held and a logoff waits, as while the worker ran.
    if (CString text; StopMessageText(outcome, m_pSession.get(), text)) {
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
    return m_workerThread.Wait(milliseconds);
}

// A worker outlives the dialog only by its last post, which fails once the window is gone; m_workerThread waits
// for it, which keeps its thread from running on into the end of the process.
CDeRovavuruvDlg::~CDeRovavuruvDlg() = default;

}  // namespace derovavuruv
