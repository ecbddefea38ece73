// A window whose values are kept in the settings key: its values bound to its controls (one
// line a value, StoredValues.h), loaded once the window is made, saved as it goes, through the
// store's protocol (SettingsStore.h). Every change of a bound control, by the user or by code,
// is written through to the model at once, so the frames read the model and no window's
// controls.
#pragma once
#include "../ui/Form.h"
#include "Registry.h"
#include "StoredValues.h"

#include <vector>

namespace settings {

class TStoredForm : public ui::TForm {
public:
    TStoredForm(ui::FormDesign design, Group group) : TForm(std::move(design)), group_(group) {}

    // The window's values from an accessor, or into one, as its load and save take them (a
    // settings file's import and export).
    void ReadFrom(TRegistry& r) { ReadSettings(r); }
    void WriteTo(TRegistry& r) { WriteSettings(r); }
    // Writes the values changed since they were last loaded or written, and only those; nothing
    // once the window is gone. False, writing nothing, while the window holds choices that may
    // yet be cancelled: ask again later.
    bool SaveChanges();
    // The window's values in the model, in their order, and those put back, into its controls too.
    std::vector<Value> Values() const;
    void PutValues(const std::vector<Value>& values);
    // What the controls hold now, into the model (once the window's values are in them).
    void PullValues();
    void ControlValueChanged() override { PullValues(); }

protected:
    // The value's control takes it, or gives it; false for a value no control holds.
    virtual bool PutIntoWindow(ValueId id, const Value& value) = 0;
    virtual bool TakeFromWindow(ValueId id, Value& value) const = 0;
    // After values were put into the controls: what shows them beyond their controls.
    virtual void ValuesApplied() {}
    // False while the window holds choices that may yet be cancelled.
    virtual bool ValuesSettled() const { return true; }
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // Applies each stored value that exists, in the group's order; a value of the wrong kind ends
    // the load with its error.
    void ReadSettings(TRegistry& r);
    // Writes the group's values, in their order.
    void WriteSettings(TRegistry& r);
    void LoadValues() final;
    void SaveValues() final;
    // The values as the window holds them now.
    std::vector<WrittenValue> Held();

    Group group_;
    bool bound_ = false;     // the controls hold the window's values: their changes count
    bool applying_ = false;  // values going into the controls: their own changes are not the user's
    std::vector<WrittenValue> kept_;  // as last loaded or written
};

// A window and its bindings.
template <class Form>
class TBoundForm : public TStoredForm {
public:
    TBoundForm(ui::FormDesign design, Group group, BindingList<Form> bindings)
        : TStoredForm(std::move(design), group), bindings_(bindings) {}

protected:
    bool PutIntoWindow(ValueId id, const Value& value) override {
        for (const Binding<Form>& b : bindings_)
            if (b.id == id) return b.place.set(static_cast<Form&>(*this), value), true;
        return false;
    }
    bool TakeFromWindow(ValueId id, Value& value) const override {
        for (const Binding<Form>& b : bindings_)
            if (b.id == id) return value = b.place.get(static_cast<const Form&>(*this)), true;
        return false;
    }

private:
    BindingList<Form> bindings_;
};

}  // namespace settings
