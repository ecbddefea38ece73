#include "Startup.h"

#include "../dialogs/MaskForm.h"
#include "../dialogs/OptionsForm.h"
#include "../dialogs/PictPositionForm.h"
#include "../dialogs/PictSettingsForm.h"
#include "../dialogs/SelectFolder.h"
#include "../dialogs/TextPositionForm.h"
#include "../dialogs/TextSettingsForm.h"
#include "../settings/ValueStore.h"
#include "../ui/Application.h"
#include "AppInfo.h"
#include "../core/app/BackgroundRules.h"
#include "Help.h"
#include "Main.h"

namespace app {

namespace {
Windows& TheWindows() {
    static Windows windows;
    return windows;
}
}  // namespace

const Windows& ProgramWindows() { return TheWindows(); }

void StartUp(HINSTANCE instance, std::wstring_view commandLine) {
    ui::Application& application = ui::Application::Instance();
    application.Initialize(instance);
    application.SetTitle(kAppTitle);
    // Before anything is read: the settings file beside the program, when there is one, or the registry.
    settings::ChooseStore();
    // Every window is made in the language of this run: the switch's, else the stored one.
    const CommandLine switches = ParseCommandLine(commandLine);
    application.SetLanguage(switches.language.value_or(TOptionsForm::StoredLanguage()));
    // All are made before any is created, so that each is given the ones it works with.
    auto help = std::make_unique<THelpForm>();
    auto textPosition = std::make_unique<TTextPositionForm>();
    auto textSettings = std::make_unique<TTextSettingsForm>();
    auto pictPosition = std::make_unique<TPictPositionForm>();
    auto selectFolder = std::make_unique<TSelectFolderDialog>();
    auto pictSettings = std::make_unique<TPictSettingsForm>(*selectFolder);
    auto mask = std::make_unique<TMaskForm>();
    auto options = std::make_unique<TOptionsForm>(*mask);
    auto main = std::make_unique<TMainForm>(
        MainWindowParts{*help, *textPosition, *textSettings, *pictPosition, *pictSettings, *options, *mask});
    Windows& windows = TheWindows();
    application.CreateForm(std::move(main), windows.main);
    application.CreateForm(std::move(help), windows.help);
    application.CreateForm(std::move(textPosition), windows.textPosition);
    application.CreateForm(std::move(textSettings), windows.textSettings);
    application.CreateForm(std::move(pictPosition), windows.pictPosition);
    application.CreateForm(std::move(pictSettings), windows.pictSettings);
    application.CreateForm(std::move(selectFolder), windows.selectFolder);
    application.CreateForm(std::move(options), windows.options);
    application.CreateForm(std::move(mask), windows.mask);
    windows.main->StartBackground(switches);
}

void Run() { ui::Application::Instance().Run(!TheWindows().main->StartsInTray()); }

void ShutDown() {
    // The windows go one by one: nothing is written as they change any more, all at their end.
    if (TheWindows().main) TheWindows().main->KeepSettings(false);
    ui::Application::Instance().DestroyForms();
}

}  // namespace app
