// A window whose values are kept in the settings key: loaded once the window is made, saved as
// it goes, through the store's protocol (SettingsStore.h).
#pragma once
#include "../ui/Form.h"
#include "Registry.h"

#include <functional>
#include <vector>

namespace settings {

class TStoredForm : public ui::TForm {
public:
    using TForm::TForm;

    // The window's values from an accessor, or into one, as its load and save take them (a
    // settings file's import and export).
    void ReadFrom(TRegistry& r) { ReadSettings(r); }
    void WriteTo(TRegistry& r) { WriteSettings(r); }
    // Writes the values changed since they were last loaded or written, and only those; nothing
    // once the window is gone. False, writing nothing, while the window holds choices that may
    // yet be cancelled: ask again later.
    bool SaveChanges();
    // Runs after each message that may have changed a value: a control's command or notice, a
    // system command.
    std::function<void()> OnValuesMayChange;

protected:
    // Applies each stored value that exists; a value of the wrong kind ends the load with its
    // error.
    virtual void ReadSettings(TRegistry& r) = 0;
    // Writes the window's values, in their order, from the state of its controls.
    virtual void WriteSettings(TRegistry& r) = 0;
    // False while the window holds choices that may yet be cancelled.
    virtual bool ValuesSettled() const { return true; }
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void LoadValues() final;
    void SaveValues() final;
    // The values as the window holds them now.
    std::vector<WrittenValue> Held();

    std::vector<WrittenValue> kept_;  // as last loaded or written
};

}  // namespace settings
