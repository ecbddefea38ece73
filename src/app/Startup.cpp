#include "Startup.h"

#include "../dialogs/OptionsForm.h"
#include "../dialogs/PictPositionForm.h"
#include "../dialogs/PictSettingsForm.h"
#include "../dialogs/SelectFolder.h"
#include "../dialogs/TextPositionForm.h"
#include "../dialogs/TextSettingsForm.h"
#include "../ui/Application.h"
#include "AppInfo.h"
#include "../core/app/BackgroundRules.h"
#include "Help.h"
#include "Main.h"

namespace app {

void StartUp(HINSTANCE instance, std::wstring_view commandLine) {
    ui::Application& application = ui::Application::Instance();
    application.Initialize(instance);
    application.SetTitle(kAppTitle);
    // Every window is made in the language of this run: the switch's, else the stored one.
    const CommandLine switches = ParseCommandLine(commandLine);
    application.SetLanguage(switches.language.value_or(TOptionsForm::StoredLanguage()));
    application.CreateForm(MainForm);
    application.CreateForm(HelpForm);
    application.CreateForm(TextPositionForm);
    application.CreateForm(TextSettingsForm);
    application.CreateForm(PictPositionForm);
    application.CreateForm(PictSettingsForm);
    application.CreateForm(SelectFolderDialog);
    application.CreateForm(OptionsForm);
    MainForm->StartBackground(switches);
}

void Run() { ui::Application::Instance().Run(!MainForm->StartsInTray()); }

void ShutDown() { ui::Application::Instance().DestroyForms(); }

}  // namespace app
