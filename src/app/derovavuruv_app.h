// The application object: decides between the first process (app/first_process.h) and the copy it starts
// (app/copy_process.h), and never enters a message loop.
#pragma once

#include "framework/win_app.h"

namespace derovavuruv {

class CDeRovavuruvApp : public CWinApp {
public:
    CDeRovavuruvApp();
    BOOL InitInstance() override;
};

extern CDeRovavuruvApp theApp;

}  // namespace derovavuruv
