/*
 * The constructor records the object whose Run supplies the exit code.
 */
#include "framework/application.h"

namespace derovavuruv::frame {
namespace {
Application* g_application = nullptr;
}  // namespace

Application::Application()
{
    g_application = this;
}

Application::~Application()
{
    // An object replaced by a later one leaves that registration alone.
    if (g_application == this)
        g_application = nullptr;
}

int RunApplication()
{
    return g_application ? g_application->Run() : 1;
}

}  // namespace derovavuruv::frame
