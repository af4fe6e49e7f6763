#include "ui/derovavuruv_dlg.h"

#include <initializer_list>

#include "framework/app_module.h"
#include "resource.h"
#include "worker/uninstall_messages.h"

namespace {

const COLORREF kTextColour = RGB(255, 255, 255);
const int kTextWeight = 700;
const wchar_t kTextFace[] = L"微软雅黑";

}  // namespace

CDeRovavuruvDlg::CDeRovavuruvDlg(CWnd* pParent)
    : CMaskDlg(IDD_DEROVAVURUV_DIALOG, pParent),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

UINT CDeRovavuruvDlg::GetMaskBitmapID()
{
    return IDB_MAIN_MASK;
}

UINT CDeRovavuruvDlg::GetBkBitmapID()
{
    return IDB_MAIN_BK;
}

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

// Buttons use one bitmap for all four faces, so a check box's check state never shows. Texts are as large
// as their one line. Three buttons share IDC_BTN_CLOSE and so one command.
struct CDeRovavuruvDlg::ControlRow {
    enum class Kind { Button, Text, Progress };
    Kind kind;
    UINT id;
    int x, y;
    UINT face, mask;
    BOOL checkBox;
    const wchar_t* text;
    int fontHeight;
    bool hidden;
    std::unique_ptr<CSkinButton> CDeRovavuruvDlg::*button;
    std::unique_ptr<CQzSkinText> CDeRovavuruvDlg::*label;
};

// In the order of creation; places in pixels from the dialog's upper left corner.
const CDeRovavuruvDlg::ControlRow CDeRovavuruvDlg::kControlTable[] = {
    {ControlRow::Kind::Button, IDC_BTN_CLOSE, 725, 18, IDB_BTN_CLOSE, IDB_BTN_CLOSE_MASK, FALSE, nullptr, 0, false,
     &CDeRovavuruvDlg::m_pBtnCross, nullptr},
    {ControlRow::Kind::Button, IDC_BTN_MINIMIZE, 677, 24, IDB_BTN_MINIMIZE, IDB_BTN_MINIMIZE_MASK, FALSE, nullptr, 0,
     false, &CDeRovavuruvDlg::m_pBtnMinimize, nullptr},
    {ControlRow::Kind::Text, IDC_TXT_QUESTION, 44, 136, 0, 0, FALSE, L"정말 Brisklane 런처를 삭제하시겠어요?", 30,
     false, nullptr, &CDeRovavuruvDlg::m_pTxtQuestion},
    {ControlRow::Kind::Text, IDC_TXT_NOTE, 44, 166, 0, 0, FALSE, L"아직 많은 흥미로운 콘텐츠를 함께 나누지 못했는데…",
     22, false, nullptr, &CDeRovavuruvDlg::m_pTxtNote},
    // The bar fixes its own pictures and size, and starts hidden.
    {ControlRow::Kind::Progress, IDC_PROGRESS, 30, 380, 0, 0, FALSE, nullptr, 0, false, nullptr, nullptr},
    {ControlRow::Kind::Button, IDC_BTN_UNINSTALL, 570, 336, IDB_BTN_UNINSTALL, IDB_BTN_UNINSTALL_MASK, TRUE, nullptr,
     0, false, &CDeRovavuruvDlg::m_pBtnUninstall, nullptr},
    {ControlRow::Kind::Button, IDC_BTN_CLOSE, 380, 336, IDB_BTN_CANCEL, IDB_BTN_CANCEL_MASK, TRUE, nullptr, 0, false,
     &CDeRovavuruvDlg::m_pBtnCancel, nullptr},
    {ControlRow::Kind::Text, IDC_TXT_FAREWELL, 35, 350, 0, 0, FALSE, L"다음 만남을 기대할게요.", 22, true, nullptr,
     &CDeRovavuruvDlg::m_pTxtFarewell},
    {ControlRow::Kind::Button, IDC_BTN_CLOSE, 570, 336, IDB_BTN_FINISH, IDB_BTN_FINISH_MASK, TRUE, nullptr, 0, true,
     &CDeRovavuruvDlg::m_pBtnFinish, nullptr},
};

void CDeRovavuruvDlg::CreateSkinControls()
{
    for (const ControlRow& row : kControlTable) {
        CWnd* created = nullptr;
        switch (row.kind) {
        case ControlRow::Kind::Button:
            this->*row.button = CreateSkinButton(this, row.id, row.x, row.y, row.face, row.face, row.face, row.face,
                                                 row.mask, row.checkBox);
            created = (this->*row.button).get();
            break;
        case ControlRow::Kind::Text:
            this->*row.label = CreateSkinText(this, row.id, row.text, row.x, row.y, 0, 0, kTextColour,
                                              row.fontHeight, kTextWeight, kTextFace);
            created = (this->*row.label).get();
            break;
        case ControlRow::Kind::Progress:
            m_pProgress = CreateProgressBar();
            created = m_pProgress.get();
            break;
        }
        if (created && row.hidden)
            created->ShowWindow(SW_HIDE);
    }
}

std::unique_ptr<CQzSkinProgressControl> CDeRovavuruvDlg::CreateProgressBar()
{
    for (const ControlRow& row : kControlTable)
        if (row.kind == ControlRow::Kind::Progress)
            return CreateSkinProgress(this, row.id, row.x, row.y);
    return nullptr;
}

void CDeRovavuruvDlg::OnUninstallState(int nState)
{
    struct Step {
        CWnd* control;
        int show;
    };
    auto apply = [](std::initializer_list<Step> steps) {
        for (const Step& step : steps)
            if (step.control)
                step.control->ShowWindow(step.show);
    };
    CWnd* const question = m_pTxtQuestion.get();
    CWnd* const note = m_pTxtNote.get();
    CWnd* const farewell = m_pTxtFarewell.get();
    CWnd* const confirm = m_pBtnUninstall.get();
    CWnd* const cancel = m_pBtnCancel.get();
    CWnd* const finish = m_pBtnFinish.get();
    CWnd* const progress = m_pProgress.get();
    switch (nState) {
    case UNINSTALL_FAILED:
        apply({{cancel, SW_SHOW}, {confirm, SW_SHOW}, {finish, SW_HIDE}, {farewell, SW_HIDE}, {progress, SW_HIDE},
               {question, SW_SHOW}, {note, SW_SHOW}});
        // The safe choice first, also when the question comes back after a failed run.
        FocusControl(cancel);
        break;
    case UNINSTALL_RUNNING:
        apply({{question, SW_HIDE}, {note, SW_HIDE}, {progress, SW_SHOWNORMAL}, {cancel, SW_HIDE},
               {confirm, SW_HIDE}, {finish, SW_HIDE}, {farewell, SW_HIDE}});
        // The bar rather than wherever the hidden button's focus would go: a screen reader follows its
        // value from there.
        FocusControl(progress);
        break;
    case UNINSTALL_SUCCEEDED:
        apply({{question, SW_HIDE}, {note, SW_HIDE}, {progress, SW_HIDE}, {cancel, SW_HIDE}, {confirm, SW_HIDE},
               {finish, SW_SHOW}, {farewell, SW_SHOW}});
        FocusControl(finish);
        break;
    default:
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
CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
