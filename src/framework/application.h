// Application: the application object. The program defines exactly one static instance; RunApplication,
// called from the executable's entry point, runs it and returns its exit code.
//
// Conventions: constructed during static initialisation, used on the main thread only. There is no
// application message loop: the program ends when Run returns. The object registers nothing with the
// system on its own; what the program wants registered (a restart, say) it asks for where it decides to.
#pragma once

namespace derovavuruv::frame {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The whole program; its result is the process's exit code.
    virtual int Run() = 0;
};

// The one application's Run; 1 when the program defines none.
int RunApplication();

}  // namespace derovavuruv::frame
