#include "../ui/Application.h"
#include "Startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    app::StartUp(instance);
    ui::Application::Instance().Run();
    app::ShutDown();
    return 0;
}
