/*
 * Carries a group's values between three holders: the window's controls, the shared model and a
 * registry accessor. Loading fills the model with initial values, puts them into the controls and
 * then lays the stored ones over them; saving pulls the controls into the model before the model
 * is written. applying_ blocks that pull while values are going in, and bound_ blocks it until
 * LoadValues has filled the controls. kept_ is the snapshot of the last load or save, against
 * which SaveChanges finds what changed.
 */
#include "StoredForm.h"

#include "../ui/Application.h"
#include "SettingsStore.h"

#include <algorithm>
#include <set>
#include <string>

namespace settings {

StoredModel& Model() {
    static StoredModel model;
    return model;
}

std::vector<std::wstring> NamesOf(Group group) {
    std::vector<std::wstring> names;
    for (const StoredLine* line : LinesOf(group)) names.emplace_back(line->name);
    return names;
}

namespace {
// A value as the open key holds it, read by its line's kind; a value of the wrong kind is thrown
// with its error.
Value ReadValue(const StoredLine& line, TRegistry& r) {
    switch (line.kind) {
    case Kind::Bool: return r.ReadBool(line.name) ? 1 : 0;
    case Kind::Integer: return Repaired(line, r.ReadInteger(line.name));
    case Kind::Text: return r.ReadString(line.name);
    case Kind::Byte: {
        std::uint8_t byte = 0;
        r.ReadBinaryData(line.name, &byte, 1);
        return Repaired(line, byte);
    }
    }
    return {};
}

void WriteValue(const StoredLine& line, const Value& value, TRegistry& r) {
    switch (line.kind) {
    case Kind::Bool: r.WriteBool(line.name, Number(value) != 0); break;
    case Kind::Integer: r.WriteInteger(line.name, Number(value)); break;
    case Kind::Text: r.WriteString(line.name, TextOf(value)); break;
    case Kind::Byte: {
        // The cast keeps the low eight bits: 300 would be stored as 44.
        const auto byte = static_cast<std::uint8_t>(Number(value));
        r.WriteBinaryData(line.name, &byte, 1);
        break;
    }
    }
}
}  // namespace

void TStoredForm::PullValues() {
    if (!bound_ || applying_) return;
    for (const StoredLine* line : LinesOf(group_)) {
        Value value;
        // A value that no control holds gives false here and keeps what the model has.
        if (TakeFromWindow(line->id, value)) Model().Set(line->id, std::move(value));
    }
}

std::vector<Value> TStoredForm::Values() const {
    std::vector<Value> values;
    for (const StoredLine* line : LinesOf(group_)) values.push_back(Model().Get(line->id));
    return values;
}

void TStoredForm::PutValues(const std::vector<Value>& values) {
    const std::vector<const StoredLine*> lines = LinesOf(group_);
    applying_ = true;
    // Values are matched by position, so the vector has to come from Values() of the same group; a
    // shorter one leaves the remaining values alone.
    for (std::size_t i = 0; i < lines.size() && i < values.size(); ++i) {
        Model().Set(lines[i]->id, values[i]);
        PutIntoWindow(lines[i]->id, values[i]);
    }
    applying_ = false;
    PullValues();
    ValuesApplied();
}

void TStoredForm::ReadSettings(TRegistry& r) {
    applying_ = true;
    try {
        for (const StoredLine* line : LinesOf(group_)) {
            if (!r.ValueExists(line->name)) continue;
            Value value = ReadValue(*line, r);
            Model().Set(line->id, value);
            PutIntoWindow(line->id, value);
        }
    } catch (...) {
        // The values before the damaged one are the window's now.
        applying_ = false;
        // Needs applying_ cleared first: with it still set, this pull and those for later changes
        // would return at once.
        PullValues();
        throw;
    }
    applying_ = false;
    // A control may end up with something other than it was given: a list given a number that is
    // no index reads back as -1, and the model takes that.
    PullValues();
    ValuesApplied();
}

void TStoredForm::WriteSettings(TRegistry& r) {
    PullValues();
    for (const StoredLine* line : LinesOf(group_)) WriteValue(*line, Model().Get(line->id), r);
}

std::vector<WrittenValue> TStoredForm::Held() {
    std::vector<WrittenValue> values;
    // This accessor records into the vector, so the snapshot has the form a save would write.
    TRegistry record(values);
    WriteSettings(record);
    return values;
}

void TStoredForm::LoadValues() {
    // The initial values, then what the controls' design gives the values that have none.
    StoredModel& model = Model();
    model.Reset(group_, ui::Application::Instance().Language());
    applying_ = true;
    for (const StoredLine* line : LinesOf(group_))
        if (!std::holds_alternative<std::monostate>(line->initial)) PutIntoWindow(line->id, model.Get(line->id));
    applying_ = false;
    bound_ = true;
    PullValues();
    ValuesApplied();
    try {
        Load([this](TRegistry& r) { ReadSettings(r); }, [this](TRegistry& r) { WriteSettings(r); });
    } catch (...) {
        kept_ = Held();  // the values after a damaged one are what the window holds
        throw;
    }
    // Taken after the load, so a number repaired or altered by its control on the way in does not
    // count as a change.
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
    // Whole entries are compared: with A=1, B=2 kept and A=1, B=3 now, changed holds B alone.
    for (const WrittenValue& v : now)
        if (std::find(kept_.begin(), kept_.end(), v) == kept_.end()) changed.insert(v.name);
    if (changed.empty()) return true;
    Save([this](TRegistry& r) { WriteSettings(r); }, [&](const WrittenValue& v) { return changed.count(v.name) > 0; });
    // If Save throws, kept_ stays as it was and the next call finds the same changes again.
    kept_ = std::move(now);
    return true;
}

LRESULT TStoredForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The base class goes first, so the pull sees the controls after the message took effect.
    const LRESULT result = TForm::WndProc(msg, wp, lp);
    bool mayChange = msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_HSCROLL || msg == WM_VSCROLL;
    // Not a control's painting.
    if (msg == WM_NOTIFY) mayChange = reinterpret_cast<const NMHDR*>(lp)->code != static_cast<UINT>(NM_CUSTOMDRAW);
    if (mayChange) PullValues();
    return result;
}

}  // namespace settings
