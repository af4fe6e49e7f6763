#include "ui/derovavuruv_dlg.h"

#include <initializer_list>

#include "framework/app_module.h"
#include "resource.h"
#include "worker/uninstall_messages.h"

namespace derovavuruv {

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

LRESULT CDeRovavuruvDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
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
        return CMaskDlg::WindowProc(message, wParam, lParam);
    }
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

}  // namespace derovavuruv
