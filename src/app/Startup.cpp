#include "Startup.h"

#include "../dialogs/OptionsForm.h"
#include "../dialogs/PictPositionForm.h"
#include "../dialogs/PictSettingsForm.h"
#include "../dialogs/SelectFolder.h"
#include "../dialogs/TextPositionForm.h"
#include "../dialogs/TextSettingsForm.h"
#include "../ui/Application.h"
#include "AppInfo.h"
#include "BackgroundRules.h"
#include "Help.h"
#include "Main.h"

namespace app {

void StartUp(HINSTANCE instance, std::wstring_view commandLine) {
    ui::Application& application = ui::Application::Instance();
    application.Initialize(instance);
    application.SetTitle(kAppTitle);
    application.CreateForm(MainForm);
    application.CreateForm(HelpForm);
    application.CreateForm(TextPositionForm);
    application.CreateForm(TextSettingsForm);
    application.CreateForm(PictPositionForm);
    application.CreateForm(PictSettingsForm);
    application.CreateForm(SelectFolderDialog);
    application.CreateForm(OptionsForm);
    MainForm->StartBackground(ParseCommandLine(commandLine));
}

void Run() { ui::Application::Instance().Run(!MainForm->StartsInTray()); }

void ShutDown() { ui::Application::Instance().DestroyForms(); }

}  // namespace app
