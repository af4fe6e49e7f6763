// The application object: decides between relocation and run mode and never enters a message loop.
#pragma once

#include "framework/cstring.h"
#include "framework/win_app.h"

class CDeRovavuruvApp : public CWinApp {
public:
    CDeRovavuruvApp();
    BOOL InitInstance() override;
};

extern CDeRovavuruvApp theApp;
// The product's key under the Uninstall key; set first thing at start-up and handed to the main dialog,
// which gives the worker its own copy.
extern CString g_strProductKey;
extern bool g_bRunBin;
