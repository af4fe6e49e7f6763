#include "ui/main_dialog.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "framework/app_module.h"
#include "resource.h"
#include "ui/message_dialog.h"
#include "ui/window_failure.h"
#include "worker/uninstall_run.h"
#include "worker/uninstall_worker.h"

namespace derovavuruv {

namespace {

// The views in which a control of the table shows, one bit each.
using Views = unsigned;
constexpr Views kAsking = 1u << 0;
constexpr Views kRemoving = 1u << 1;
constexpr Views kFarewell = 1u << 2;
constexpr Views kAlways = kAsking | kRemoving | kFarewell;

// Whether range upper and position pos would show the bar otherwise than it shows now.
bool ProgressShowsChange(SkinProgress& bar, int pos, int upper)
{
    skin::ProgressFill next = bar.Fill();
    next.SetRange(upper);
    next.SetPos(pos);
    frame::Rect client;
    bar.GetClientRect(&client);
    return next.Upper() != bar.Fill().Upper() || next.FillWidth(client.Width()) != bar.Fill().FillWidth(client.Width());
}

}  // namespace

// A button, a label or the bar, made from its creation arguments, held by its member, shown in its views.
// Buttons are check boxes where their face shows no check. Texts are as large as their one line. Three
// buttons share IDC_BTN_CLOSE and so one command.
struct MainDialog::ControlRow {
    std::unique_ptr<SkinButton> MainDialog::*button = nullptr;
    SkinButtonArgs buttonArgs;
    std::unique_ptr<SkinText> MainDialog::*label = nullptr;
    SkinTextArgs textArgs;
    // The bar fixes its own pictures and size.
    UINT progressId = 0;
    int progressX = 0, progressY = 0;
    Views shownIn = 0;

    static ControlRow Button(std::unique_ptr<SkinButton> MainDialog::*member, SkinButtonArgs args, Views views)
    {
        ControlRow row;
        row.button = member;
        row.buttonArgs = std::move(args);
        row.shownIn = views;
        return row;
    }
    static ControlRow Text(std::unique_ptr<SkinText> MainDialog::*member, SkinTextArgs args, Views views)
    {
        ControlRow row;
        row.label = member;
        row.textArgs = std::move(args);
        row.shownIn = views;
        return row;
    }
    static ControlRow Progress(UINT id, int x, int y, Views views)
    {
        ControlRow row;
        row.progressId = id;
        row.progressX = x;
        row.progressY = y;
        row.shownIn = views;
        return row;
    }

    void Create(MainDialog& dialog) const
    {
        if (button)
            dialog.*button = CreateSkinButton(&dialog, buttonArgs);
        else if (label)
            dialog.*label = CreateSkinText(&dialog, textArgs);
        else
            dialog.m_progress = CreateSkinProgress(&dialog, progressId, progressX, progressY);
    }
    frame::Window* Control(const MainDialog& dialog) const
    {
        if (button)
            return (dialog.*button).get();
        if (label)
            return (dialog.*label).get();
        return dialog.m_progress.get();
    }
};

// In the order of creation; places in pixels from the dialog's upper left corner at 96 DPI.
const MainDialog::ControlRow MainDialog::kControlTable[] = {
    ControlRow::Button(&MainDialog::m_cross,
                       SkinButtonArgs().Id(IDC_BTN_CLOSE).At(725, 18).Face(IDB_BTN_CLOSE, IDB_BTN_CLOSE_MASK), kAlways),
    ControlRow::Button(&MainDialog::m_minimize,
                       SkinButtonArgs().Id(IDC_BTN_MINIMIZE).At(677, 24).Face(IDB_BTN_MINIMIZE, IDB_BTN_MINIMIZE_MASK),
                       kAlways),
    ControlRow::Text(&MainDialog::m_question,
                     SkinTextArgs().Id(IDC_TXT_QUESTION).Text(L"정말 Brisklane 런처를 삭제하시겠어요?").At(44, 136).FontHeight(30),
                     kAsking),
    ControlRow::Text(&MainDialog::m_note,
                     SkinTextArgs().Id(IDC_TXT_NOTE).Text(L"아직 많은 흥미로운 콘텐츠를 함께 나누지 못했는데…").At(44, 166).FontHeight(22),
                     kAsking),
    ControlRow::Progress(IDC_PROGRESS, 30, 380, kRemoving),
    ControlRow::Button(
        &MainDialog::m_uninstall,
        SkinButtonArgs().Id(IDC_BTN_UNINSTALL).At(570, 336).Face(IDB_BTN_UNINSTALL, IDB_BTN_UNINSTALL_MASK).CheckBox(),
        kAsking),
    ControlRow::Button(&MainDialog::m_cancel,
                       SkinButtonArgs().Id(IDC_BTN_CLOSE).At(380, 336).Face(IDB_BTN_CANCEL, IDB_BTN_CANCEL_MASK).CheckBox(),
                       kAsking),
    ControlRow::Text(&MainDialog::m_farewell,
                     SkinTextArgs().Id(IDC_TXT_FAREWELL).Text(L"다음 만남을 기대할게요.").At(35, 350).FontHeight(22), kFarewell),
    ControlRow::Button(&MainDialog::m_finish,
                       SkinButtonArgs().Id(IDC_BTN_CLOSE).At(570, 336).Face(IDB_BTN_FINISH, IDB_BTN_FINISH_MASK).CheckBox(),
                       kFarewell),
};

MainDialog::MainDialog(std::shared_ptr<UninstallSession> session)
    : MaskDialog(IDD_DEROVAVURUV_DIALOG, {IDB_MAIN_MASK, IDB_MAIN_BK}, nullptr), m_session(std::move(session)),
      m_icon(::LoadIconW(frame::ResourceModule(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

MainDialog::~MainDialog()
{
    m_worker.Join();
}

bool MainDialog::WaitForWorker(DWORD milliseconds) const
{
    return m_worker.Wait(milliseconds);
}

LRESULT MainDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_UNINSTALL_STATE:
        OnUninstallState(wParam, lParam);
        break;
    case WM_UNINSTALL_START:
        OnUninstallStart();
        break;
    case WM_UNINSTALL_PROGRESS:
        // Progress reports that queued up behind this one supersede it: the bar could only ever show the
        // last of them, and handling each of tens of thousands in turn would slow the whole removal down.
        // Only progress is taken out of the queue, and every one of a run comes before its final state.
        for (MSG queued; PeekMessageW(&queued, Handle(), WM_UNINSTALL_PROGRESS, WM_UNINSTALL_PROGRESS, PM_REMOVE);) {
            wParam = queued.wParam;
            lParam = queued.lParam;
        }
        OnProgress(static_cast<int>(wParam), static_cast<int>(lParam));
        break;
    case WM_UNINSTALL_CLOSE:
        OnCancel();
        break;
    case WM_QUERYENDSESSION:
        // Ending the session now would cut the removal short; the reason was given when it started.
        if (m_workerRunning)
            return FALSE;
        break;
    case WM_SYSCOMMAND:
        // The system keeps the low four bits of a system command for itself.
        if ((wParam & 0xFFF0) == IDM_ABOUTBOX)
            AboutDialog().RunModal();
        else
            Default();
        return 0;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_icon);
    case WM_NCHITTEST:
        // The picture has no caption bar: all of it drags the window. Controls answer their own hit tests.
        return HTCAPTION;
    default:
        break;
    }
    // The private messages go on too, and the default procedure leaves them alone.
    return MaskDialog::WindowProc(message, wParam, lParam);
}

bool MainDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_BTN_MINIMIZE:
            ShowWindow(SW_SHOWMINIMIZED);
            return true;
        case IDC_BTN_CLOSE:
            OnCancel();
            return true;
        case IDC_BTN_UNINSTALL:
            // Posted, not handled here: the click returns before the worker starts.
            Post(WM_UNINSTALL_START, 1, 1);
            return true;
        default:
            break;
        }
    }
    return MaskDialog::OnCommand(wParam, lParam);
}

bool MainDialog::OnInitDialog()
{
    MaskDialog::OnInitDialog();

    if (HMENU systemMenu = GetSystemMenu(FALSE)) {
        if (const std::wstring about = frame::LoadText(IDS_ABOUTBOX); !about.empty()) {
            ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }

    SetIcon(m_icon, true);
    SetIcon(m_icon, false);

    CreateControls();
    NameAndOrderControls();
    Show(View::Asking);
    // True: the dialog manager focuses the first tab stop, 취소.
    return true;
}

void MainDialog::CreateControls()
{
    for (const ControlRow& row : kControlTable)
        row.Create(*this);
}

void MainDialog::NameAndOrderControls()
{
    if (const std::wstring title = frame::LoadText(IDS_TITLE_MAIN); !title.empty())
        SetText(title.c_str());
    struct Named {
        frame::Window* control;
        UINT name;
    };
    // Reading order: the question, then the choices, then the window's own buttons at the top right.
    const Named order[] = {
        {m_question.get(), 0},
        {m_note.get(), 0},
        {m_farewell.get(), 0},
        {m_progress.get(), 0},
        {m_cancel.get(), IDS_NAME_CANCEL},
        {m_uninstall.get(), IDS_NAME_UNINSTALL},
        {m_finish.get(), IDS_NAME_FINISH},
        {m_minimize.get(), IDS_NAME_MINIMIZE},
        {m_cross.get(), IDS_NAME_CLOSE},
    };
    HWND previous = HWND_TOP;
    for (const Named& named : order) {
        if (!named.control)
            continue;
        if (named.name)
            if (const std::wstring name = frame::LoadText(named.name); !name.empty())
                named.control->SetText(name.c_str());
        ::SetWindowPos(*named.control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = *named.control;
    }
}

void MainDialog::Show(View view)
{
    const Views bit = view == View::Asking ? kAsking : view == View::Removing ? kRemoving : kFarewell;
    // Hidden first, then shown: the window never shows two views' controls at once.
    for (bool shown : {false, true})
        for (const ControlRow& row : kControlTable)
            if (frame::Window* control = row.Control(*this); control && ((row.shownIn & bit) != 0) == shown)
                control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    switch (view) {
    case View::Asking:
        // The safe choice first, also when the question comes back after a failed run.
        FocusControl(m_cancel.get());
        break;
    case View::Removing:
        // The bar rather than wherever the hidden button's focus would go: a screen reader follows its
        // value from there.
        FocusControl(m_progress.get());
        break;
    case View::Farewell:
        FocusControl(m_finish.get());
        break;
    }
}

void MainDialog::FocusControl(frame::Window* control)
{
    if (control && ::GetActiveWindow() == Handle())
        Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->Handle()), TRUE);
}

void MainDialog::OnDpiChanged(UINT dpi)
{
    for (auto button : {&m_cross, &m_minimize, &m_uninstall, &m_cancel, &m_finish})
        if (*button)
            (*button)->ApplyDpi(dpi);
    for (auto label : {&m_question, &m_note, &m_farewell})
        if (*label)
            (*label)->ApplyDpi(dpi);
    if (m_progress)
        m_progress->ApplyDpi(dpi);
    Invalidate(TRUE);
}

void MainDialog::OnUninstallState(WPARAM state, LPARAM outcome)
{
    switch (static_cast<UninstallState>(state)) {
    case UninstallState::Asking:
        Show(View::Asking);
        break;
    case UninstallState::Running:
        Show(View::Removing);
        break;
    case UninstallState::Succeeded:
    case UninstallState::Failed:
        // The worker posts a final state, with its outcome, as the last thing it does.
        if (m_workerRunning)
            OnWorkerDone(static_cast<UninstallState>(state), static_cast<UninstallOutcome>(outcome));
        else
            Show(static_cast<UninstallState>(state) == UninstallState::Succeeded ? View::Farewell : View::Asking);
        break;
    default:
        break;
    }
}

void MainDialog::OnUninstallStart()
{
    if (m_workerRunning)
        return;
    UninstallStart start;
    start.dialogWindow = Handle();
    start.session = m_session;
    frame::Thread worker = StartUninstallWorker(start);
    if (!worker.Started())
        return;
    // The previous worker, if any, has posted its final state and is only returning: waiting for it here
    // is over at once.
    m_worker = std::move(worker);
    m_workerRunning = true;
    ::ShutdownBlockReasonCreate(Handle(), frame::LoadText(IDS_REMOVING).c_str());
}

void MainDialog::OnWorkerDone(UninstallState state, UninstallOutcome outcome)
{
    // Before anything else changes: until the user has read why the run stopped, the dialog stays as the run
    // left it, a close is held and a logoff waits, as while the worker ran.
    if (const UINT stopMessage = StopMessageOf(outcome)) {
        DWORD error = 0;
        if (!ShowSkinMessage(frame::LoadText(stopMessage), Handle(), &error)) {
            // Nobody learnt why the run stopped: the dialog ends now, as a failure, rather than wait for a close
            // that would read as the user's.
            NoteWindowFailure(m_session.get(), L"the message why the run stopped", error);
            m_closeWhenDone = true;
        }
    }
    m_workerRunning = false;
    ::ShutdownBlockReasonDestroy(Handle());
    if (m_closeWhenDone) {
        MaskDialog::OnCancel();
        return;
    }
    Show(state == UninstallState::Succeeded ? View::Farewell : View::Asking);
}

void MainDialog::OnProgress(int handled, int listed)
{
    // A report that would paint the same pixels is passed over: of 20,000 files at most one per pixel of the
    // bar repaints it, so that the dialog does not slow the removal down. Range before position: the
    // position is clamped to the range in force when it is set; the range is set only when it changes.
    if (!m_progress || !ProgressShowsChange(*m_progress, handled, listed))
        return;
    if (listed != m_progress->Fill().Upper())
        m_progress->SetSkinRange(listed);
    m_progress->SetSkinPos(handled);
}

void MainDialog::OnOK()
{
    if (m_workerRunning) {
        m_closeWhenDone = true;
        return;
    }
    MaskDialog::OnOK();
}

void MainDialog::OnCancel()
{
    if (m_workerRunning) {
        m_closeWhenDone = true;
        return;
    }
    MaskDialog::OnCancel();
}

// No parent: the framework makes the active window, the main dialog, its owner.
AboutDialog::AboutDialog() : frame::Dialog(IDD_ABOUTBOX) {}

}  // namespace derovavuruv
