#include "StoredForm.h"

#include "SettingsStore.h"

#include <algorithm>
#include <set>
#include <string>

namespace settings {

std::vector<WrittenValue> TStoredForm::Held() {
    std::vector<WrittenValue> values;
    TRegistry record(values);
    WriteSettings(record);
    return values;
}

void TStoredForm::LoadValues() {
    try {
        Load([this](TRegistry& r) { ReadSettings(r); }, [this](TRegistry& r) { WriteSettings(r); });
    } catch (...) {
        kept_ = Held();  // the values after a damaged one are what the window holds
        throw;
    }
    kept_ = Held();
}

void TStoredForm::SaveValues() {
    Save([this](TRegistry& r) { WriteSettings(r); });
    kept_ = Held();
}

bool TStoredForm::SaveChanges() {
    if (!Handle()) return true;
    if (!ValuesSettled()) return false;
    std::vector<WrittenValue> now = Held();
    std::set<std::wstring> changed;
    for (const WrittenValue& v : now)
        if (std::find(kept_.begin(), kept_.end(), v) == kept_.end()) changed.insert(v.name);
    if (changed.empty()) return true;
    Save([this](TRegistry& r) { WriteSettings(r); }, [&](const WrittenValue& v) { return changed.count(v.name) > 0; });
    kept_ = std::move(now);
    return true;
}

LRESULT TStoredForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    const LRESULT result = TForm::WndProc(msg, wp, lp);
    bool mayChange = msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_HSCROLL || msg == WM_VSCROLL;
    // Not a control's painting.
    if (msg == WM_NOTIFY) mayChange = reinterpret_cast<const NMHDR*>(lp)->code != static_cast<UINT>(NM_CUSTOMDRAW);
    if (mayChange && OnValuesMayChange) OnValuesMayChange();
    return result;
}

}  // namespace settings
