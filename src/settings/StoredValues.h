// A window's stored values described once: a list with one line a value, naming it in the key,
// its kind there, the value it starts with and the control or field of the window that holds it.
// Loading, saving (and with it the store's repair after a value of a wrong kind), the defaults,
// the putting back of a cancelled window and the list of names all go over that list.
#pragma once
#include "Registry.h"
#include "../core/resources/Texts.h"
#include "../ui/Application.h"
#include "../ui/Controls.h"
#include "../ui/ImageComboBox.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace settings {

// How a value is kept in the key: a number read as on when it is not 0 (written 0 or 1), a
// number, a text, or one byte of binary data.
enum class Kind { Bool, Integer, Text, Byte };

// A value as a window holds it: a number (Bool, Integer, Byte) or a text.
using Value = std::variant<std::int32_t, std::wstring>;

// What a value starts with: a number, a text, a text of the tables in the language of the run,
// or nothing, where the window's design states it (the font, whose height in pixels does not
// follow the screen's pixels per inch as a stored size in points would).
using Initial = std::variant<std::monostate, std::int32_t, const wchar_t*, resources::TextId>;

// Where a window keeps a value: how it is taken from the window and put into it.
template <class Form>
struct Place {
    Value (*get)(const Form&);
    void (*set)(Form&, const Value&);
};

// One stored value. repair, when given, brings a stored number the window cannot hold to one it
// can before it is put in.
template <class Form>
struct StoredValue {
    const wchar_t* name;
    Kind kind;
    Initial initial;
    Place<Form> place;
    int (*repair)(int) = nullptr;
};

template <class Form>
using StoredList = std::span<const StoredValue<Form>>;

inline std::int32_t Number(const Value& v) { return std::get<std::int32_t>(v); }
inline const std::wstring& TextOf(const Value& v) { return std::get<std::wstring>(v); }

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

// ---- what goes over a list ----

// Puts every value's initial one into the window.
template <class Form>
void SetInitial(StoredList<Form> list, Form& form) {
    for (const StoredValue<Form>& v : list) {
        if (const auto* n = std::get_if<std::int32_t>(&v.initial)) v.place.set(form, *n);
        else if (const auto* t = std::get_if<const wchar_t*>(&v.initial)) v.place.set(form, std::wstring(*t));
        else if (const auto* id = std::get_if<resources::TextId>(&v.initial))
            v.place.set(form, std::wstring(ui::Text(*id)));
    }
}

// Puts each value the open key holds into the window, in the list's order; a value of the wrong
// kind ends it with its error.
template <class Form>
void ReadValues(StoredList<Form> list, Form& form, TRegistry& r) {
    for (const StoredValue<Form>& v : list) {
        if (!r.ValueExists(v.name)) continue;
        Value value;
        switch (v.kind) {
        case Kind::Bool: value = r.ReadBool(v.name) ? 1 : 0; break;
        case Kind::Integer: value = r.ReadInteger(v.name); break;
        case Kind::Text: value = r.ReadString(v.name); break;
        case Kind::Byte: {
            std::uint8_t byte = 0;
            r.ReadBinaryData(v.name, &byte, 1);
            value = byte;
            break;
        }
        }
        if (v.repair) value = v.repair(Number(value));
        v.place.set(form, value);
    }
}

// Writes every value from the window, in the list's order.
template <class Form>
void WriteValues(StoredList<Form> list, const Form& form, TRegistry& r) {
    for (const StoredValue<Form>& v : list) {
        const Value value = v.place.get(form);
        switch (v.kind) {
        case Kind::Bool: r.WriteBool(v.name, Number(value) != 0); break;
        case Kind::Integer: r.WriteInteger(v.name, Number(value)); break;
        case Kind::Text: r.WriteString(v.name, TextOf(value)); break;
        case Kind::Byte: {
            const auto byte = static_cast<std::uint8_t>(Number(value));
            r.WriteBinaryData(v.name, &byte, 1);
            break;
        }
        }
    }
}

// The window's values as it holds them now, in the list's order, and back.
template <class Form>
std::vector<Value> ValuesOf(StoredList<Form> list, const Form& form) {
    std::vector<Value> values;
    for (const StoredValue<Form>& v : list) values.push_back(v.place.get(form));
    return values;
}
template <class Form>
void SetValues(StoredList<Form> list, Form& form, const std::vector<Value>& values) {
    for (std::size_t i = 0; i < list.size() && i < values.size(); ++i) list[i].place.set(form, values[i]);
}

// The value names, in the list's order.
template <class Form>
std::vector<std::wstring> NamesOf(StoredList<Form> list) {
    std::vector<std::wstring> names;
    for (const StoredValue<Form>& v : list) names.emplace_back(v.name);
    return names;
}

}  // namespace settings
