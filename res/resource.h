// Numeric IDs of the executable's resources and of the controls created at run time.
// Plain #defines only: windres reads this file as well as the compiler.
#pragma once

// Icon
#define IDR_MAINFRAME            128

// Dialog templates
#define IDD_ABOUTBOX             100
#define IDD_DEROVAVURUV_DIALOG   102
#define IDD_MSG_DIALOG           133

// Strings
#define IDS_ABOUTBOX             101
#define IDS_NO_INSTALL_RECORD    102
#define IDS_PROGRAM_RUNNING      103
#define IDS_REMOVING             104
// Names that screen readers read: the windows' titles and the buttons, whose captions are pictures.
#define IDS_TITLE_MAIN           105
#define IDS_TITLE_MESSAGE        106
#define IDS_NAME_CLOSE           107
#define IDS_NAME_MINIMIZE        108
#define IDS_NAME_CANCEL          109
#define IDS_NAME_UNINSTALL       110
#define IDS_NAME_FINISH          111
#define IDS_NAME_OK              112
// What a removal that ran to its end left: files for the restart, or something for a second run.
#define IDS_REMOVED_AT_RESTART   113
#define IDS_SOMETHING_STAYED     114
// Programs that hold the install, named before anything is removed: %s is their names.
#define IDS_PROGRAMS_HOLD_INSTALL 115

// Skin bitmaps. A dialog's image precedes its mask; a button's mask precedes its image.
#define IDB_MAIN_BK              129
#define IDB_MAIN_MASK            130
#define IDB_BTN_CANCEL_MASK      137
#define IDB_BTN_CANCEL           138
#define IDB_BTN_UNINSTALL_MASK   139
#define IDB_BTN_UNINSTALL        140
#define IDB_PROGRESS_BAR         141
#define IDB_PROGRESS_FILL        142
#define IDB_PROGRESS_MASK        143
#define IDB_BTN_FINISH_MASK      144
#define IDB_BTN_FINISH           145
#define IDB_BTN_CLOSE_MASK       146
#define IDB_BTN_CLOSE            147
#define IDB_BTN_MINIMIZE_MASK    148
#define IDB_BTN_MINIMIZE         149
#define IDB_MSG_BK               150
#define IDB_MSG_MASK             151
#define IDB_BTN_OK_MASK          152
#define IDB_BTN_OK               153

// Controls created at run time. The close cross, the cancel and the finish button share one ID, and so
// one command handler.
#define IDC_BTN_UNINSTALL        10003
#define IDC_BTN_CLOSE            10004
#define IDC_BTN_MINIMIZE         10005
#define IDC_TXT_QUESTION         10034
#define IDC_TXT_NOTE             10035
#define IDC_TXT_FAREWELL         10036
#define IDC_TXT_MESSAGE          10038
#define IDC_PROGRESS             10056
#define IDC_BTN_OK               10088

// System-menu command; its low four bits stay clear because the system uses them.
#define IDM_ABOUTBOX             0x0010
