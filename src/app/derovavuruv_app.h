// The application object: decides between the first process (app/first_process.h) and the copy it starts
// (app/copy_process.h), and never enters a message loop.
#pragma once

#include "framework/application.h"

namespace derovavuruv {

class UninstallerApp : public frame::Application {
public:
    int Run() override;
};

extern UninstallerApp theApp;

}  // namespace derovavuruv
