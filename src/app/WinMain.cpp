#include "../ui/Application.h"
#include "Startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    app::StartUp(instance, arguments ? arguments : L"");
    app::Run();
    app::ShutDown();
    return 0;
}
