// A window whose values are kept in the settings key: loaded once the window is made, saved as
// it goes, through the store's protocol (SettingsStore.h).
#pragma once
#include "../ui/Form.h"

namespace settings {

class TRegistry;

class TStoredForm : public ui::TForm {
public:
    using TForm::TForm;

    // The window's values from an accessor, or into one, as its load and save take them (a
    // settings file's import and export).
    void ReadFrom(TRegistry& r) { ReadSettings(r); }
    void WriteTo(TRegistry& r) { WriteSettings(r); }

protected:
    // Applies each stored value that exists; a value of the wrong kind ends the load with its
    // error.
    virtual void ReadSettings(TRegistry& r) = 0;
    // Writes the window's values, in their order, from the state of its controls.
    virtual void WriteSettings(TRegistry& r) = 0;

private:
    void LoadValues() final;
    void SaveValues() final;
};

}  // namespace settings
