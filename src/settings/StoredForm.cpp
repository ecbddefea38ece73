/*
 * Hands the window's reader and writer to the store; loading needs both, as Load also runs the
 * writer.
 */
#include "StoredForm.h"

#include "SettingsStore.h"

namespace settings {

void TStoredForm::LoadValues() {
    Load([this](TRegistry& r) { ReadSettings(r); }, [this](TRegistry& r) { WriteSettings(r); });
}

void TStoredForm::SaveValues() {
    Save([this](TRegistry& r) { WriteSettings(r); });
}

}  // namespace settings
