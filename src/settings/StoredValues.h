// A window's stored values bound to its controls: one line a value, naming the value (its
// line in StoredModel.h) and the control or field of the window that holds it. The window
// writes each change through to the model; loading, saving, the defaults and the putting back of
// a cancelled window go over the model's lines (StoredForm.h).
#pragma once
#include "../core/settings/StoredModel.h"
#include "../ui/Controls.h"
#include "../ui/ImageComboBox.h"

#include <span>
#include <string>
#include <vector>

namespace settings {

// The values of this run, as the windows hold them now.
StoredModel& Model();

inline std::int32_t Number(const Value& v) { return std::get<std::int32_t>(v); }
inline const std::wstring& TextOf(const Value& v) { return std::get<std::wstring>(v); }

// Where a window keeps a value: how it is taken from the window and put into it.
template <class Form>
struct Place {
    Value (*get)(const Form&);
    void (*set)(Form&, const Value&);
};

// A value and the place of the window that holds it.
template <class Form>
struct Binding {
    ValueId id;
    Place<Form> place;
};

template <class Form>
using BindingList = std::span<const Binding<Form>>;

// The value names of a window's group, in their order of loading and saving.
std::vector<std::wstring> NamesOf(Group group);

// ---- the places of the usual controls, from the window's member ----

namespace detail {
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Form = C;
};
}  // namespace detail
template <auto Member>
using FormOf = typename detail::MemberOf<decltype(Member)>::Form;

// A check box: 1 when it is checked.
template <auto Box>
constexpr Place<FormOf<Box>> InCheckBox() {
    using F = FormOf<Box>;
    return {[](const F& f) -> Value { return (f.*Box).Checked() ? 1 : 0; },
            [](F& f, const Value& v) { (f.*Box).SetChecked(Number(v) != 0); }};
}

// Two radio buttons: 1 when the first is checked, 0 when the second is.
template <auto One, auto Zero>
constexpr Place<FormOf<One>> InRadioPair() {
    using F = FormOf<One>;
    return {[](const F& f) -> Value { return (f.*One).Checked() ? 1 : 0; },
            [](F& f, const Value& v) {
                (f.*One).SetChecked(Number(v) != 0);
                (f.*Zero).SetChecked(Number(v) == 0);
            }};
}

// A text box's text.
template <auto Box>
constexpr Place<FormOf<Box>> InEdit() {
    using F = FormOf<Box>;
    return {[](const F& f) -> Value { return (f.*Box).Text(); },
            [](F& f, const Value& v) { (f.*Box).SetText(TextOf(v)); }};
}

// A box holding a number (a spin box, the hotkey box).
template <auto Box>
constexpr Place<FormOf<Box>> InNumberBox() {
    using F = FormOf<Box>;
    return {[](const F& f) -> Value { return (f.*Box).Value(); },
            [](F& f, const Value& v) { (f.*Box).SetValue(Number(v)); }};
}

// A list's selected index, -1 for none; a number that is no index selects nothing.
template <auto List>
constexpr Place<FormOf<List>> InList() {
    using F = FormOf<List>;
    return {[](const F& f) -> Value { return (f.*List).ItemIndex(); },
            [](F& f, const Value& v) { (f.*List).SetItemIndex(Number(v)); }};
}

}  // namespace settings
