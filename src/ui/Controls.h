// The controls the program's windows are made of: thin objects over the Win32 controls,
// created from their design values, with their events as callable members.
#pragma once
#include "Graphics.h"
#include "Handles.h"
#include "../core/ui/Scaling.h"
#include "Win.h"

#include <functional>
#include <string>
#include <string_view>

namespace ui {

class TForm;

// Everything a control's window is made from, stated once: the kind fills it in its Create and
// the one creation path (Control::MakeWindow) builds the window from it, now or when the form's
// controls get their windows.
struct ControlArgs {
    const wchar_t* windowClass = nullptr;
    WNDPROC classProc = nullptr;  // our own class: registered with this procedure on first use
    DWORD commonControls = 0;     // the common-control classes to set up first (ICC_ flags)
    DWORD style = 0;              // beyond WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS
    DWORD exStyle = 0;
    Bounds bounds{};              // the design bounds (at 96 pixels per inch), within the form's client area
    FontDesc font = UiFont(11);
    std::wstring text{};          // the first text; the control holds it from then on
};

// The rule for a control's values: the object holds them until the window exists, the window
// from then on, and the object reads the window's final state back as the window goes.
class Control {
public:
    explicit Control(TForm& form);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // The control's window, made now (with the rest of its form's) if it has none yet; a failure
    // to make one is thrown to the caller.
    HWND Handle();
    // The window if there is one: asking never makes it.
    HWND Window() const { return hwnd_; }
    bool HasWindow() const { return hwnd_ != nullptr; }
    const Bounds& DesignBounds() const { return args_.bounds; }

    std::wstring Text() const;
    // Without a window as with one, a change of text from code is a change event of the kind.
    void SetText(std::wstring_view text);
    void SetFocus();
    bool Focused() const;
    void SetEnabled(bool enabled);
    // Shown or hidden (a control of a page that is not chosen), with or without a window.
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    const FontDesc& Font() const { return args_.font; }
    // The tooltip shown while the pointer rests on the control; empty for none.
    void SetTip(std::wstring_view tip);
    const std::wstring& Tip() const { return tip_; }

    // Messages the form passes on to the control that sent them.
    virtual void Command(WORD code) {}
    virtual LRESULT Notify(NMHDR* nm) { return 0; }
    virtual HBRUSH CtlColor(HDC dc);
    virtual HCURSOR Cursor() const { return nullptr; }
    virtual void Moved(int width, int height) {}

    // The one creation path, from the control's description; the form calls it.
    void MakeWindow();
    // The form is laid out at other pixels per inch: the window takes its font and bounds anew.
    void DpiChanged();
    // The form's window goes: the control keeps what its window shows last.
    void WindowGoing();
    void FormDestroyed() { hwnd_ = nullptr; }
    // The control starts a group for the keyboard (WS_GROUP).
    bool StartsGroup() const { return (args_.style & WS_GROUP) != 0; }

protected:
    // Records the control's description; its window is made now when its form's controls have
    // windows, otherwise when they get them.
    void Build(ControlArgs args);
    // The window's rectangle: the design bounds at the form's pixels per inch, unless the kind's
    // window is laid out otherwise.
    virtual Bounds WindowBounds() const;
    // After the window is made and has its font, text and enabled state: the kind's own set-up.
    virtual void Created() {}
    // After a change of pixels per inch has given the window its font and bounds: what else of
    // the kind's has a size (pictures, a second window).
    virtual void Rescaled() {}
    // The kind's own state beyond the text: written into a new window and at each change
    // (Apply), read from the window while there is one (Current) and as it goes.
    virtual void PushState() {}
    virtual void PullState() const {}
    void Current() const;
    // The kind's state was changed from code: into the window, and the form is told.
    void Apply();
    // Tells the form that the control's value changed (by the user: from the kind's notification).
    void ValueChanged();
    // The text changed: set from code while there is no window, or as the window reports it
    // (its kind's change notification). Kinds with a change event raise it here.
    virtual void TextChanged() {}
    void Attach(HWND extra);  // routes a second window's messages to this control
    // The control was shown or hidden: what else of the kind's shows with it (a second window).
    virtual void Shown(bool visible) {}
    TForm& form_;
    HWND hwnd_ = nullptr;
    HFONT hfont_ = nullptr;  // the form's, shared by every control of the same font
    ControlArgs args_;

private:
    mutable std::wstring text_;  // the text while there is no window, and as it last was
    bool making_ = false;        // the window is being made: its state is not yet the control's
    std::wstring tip_;
    bool enabled_ = true;
    bool visible_ = true;
};

// A control drawn entirely by us that takes no clicks: they go to whatever lies beneath.
class PaintedControl : public Control {
public:
    using Control::Control;

protected:
    void CreatePainted(const wchar_t* cls, std::wstring_view text, Bounds bounds, const FontDesc& font);
    void Created() override;
    virtual void Paint(HDC dc, const RECT& client) = 0;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
};

// A frame with a caption in the control's font colour, drawn by us so the colour shows under
// any visual style. Controls "inside" it are the form's children, placed by Within().
class GroupBox : public PaintedControl {
public:
    using PaintedControl::PaintedControl;
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font);

protected:
    void Paint(HDC dc, const RECT& client) override;
};

// A button with a check mark.
class CheckButton : public Control {
public:
    using Control::Control;
    bool Checked() const;
    std::function<void()> OnClick;
    void Command(WORD code) override;

protected:
    // This button's own mark, with or without a window.
    void SetMark(bool checked);
    void PushState() override;
    void PullState() const override;
    mutable bool checked_ = false;
};

struct RadioOptions {
    bool checked = false;
    bool startsGroup = false;  // starts a new group of mutually exclusive buttons
};

class RadioButton : public CheckButton {
public:
    using CheckButton::CheckButton;
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, RadioOptions options);
    void SetChecked(bool checked);
};

struct CheckOptions {
    bool checked = false;
    bool multiLine = false;  // the caption wraps
};

class CheckBox : public CheckButton {
public:
    using CheckButton::CheckButton;
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, CheckOptions options);
    void SetChecked(bool checked) { SetMark(checked); }
};

struct EditOptions {
    bool readOnly = false;
    // A path: shown, while the box has no focus, with "…" in its middle so that its last name
    // stays in view, and whole in the box's tooltip. The text itself is kept whole.
    bool path = false;
};

class Edit : public Control {
public:
    using Control::Control;
    void Create(Bounds bounds, std::wstring_view text, const FontDesc& font, EditOptions options = {});
    bool ReadOnly() const { return readOnly_; }
    std::function<void()> OnChange;
    void Command(WORD code) override;
    HBRUSH CtlColor(HDC dc) override;
    // The path as a box of this font and width shows it (see EditOptions::path).
    static std::wstring ShownPath(HDC dc, const std::wstring& path, int width);

protected:
    void TextChanged() override;
    void Created() override;
    bool readOnly_ = false;

private:
    static LRESULT CALLBACK PathProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    bool path_ = false;
};

// A multi-line, word-wrapping text box that fills its form's client area.
class Memo : public Edit {
public:
    using Edit::Edit;
    void Create(std::wstring_view text, const FontDesc& font);
    void Moved(int width, int height) override;

protected:
    Bounds WindowBounds() const override;
};

struct ButtonOptions {
    bool isDefault = false;  // the default button takes Enter anywhere in its form
};

class Button : public Control {
public:
    using Control::Control;
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, ButtonOptions options = {});
    std::function<void()> OnClick;
    void Command(WORD code) override;
};

struct LabelOptions {
    bool accessKey = false;  // "&" marks the letter that, with Alt, moves the focus to the next control
    bool rightAligned = false;  // the text ends at the label's right edge
};

class Label : public Control {
public:
    using Control::Control;
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, LabelOptions options = {});
    // A label that looks like a link: hand cursor and a click event.
    void CreateLink(Bounds bounds, std::wstring_view caption, const FontDesc& font);
    std::function<void()> OnClick;
    void Command(WORD code) override;
    HCURSOR Cursor() const override;

protected:
    void Created() override;
    void Rescaled() override { Created(); }

private:
    bool link_ = false;
};

// An etched horizontal line.
class Bevel : public PaintedControl {
public:
    using PaintedControl::PaintedControl;
    void Create(Bounds bounds);

protected:
    void Paint(HDC dc, const RECT& client) override;
};

// A button with a picture that never takes the focus. The picture's bottom-left pixel
// colour is transparent. Flat draws no frame but while the pointer is over the button;
// otherwise the button is raised.
class SpeedButton : public Control {
public:
    using Control::Control;
    void Create(Bounds bounds, int glyphResource);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    void Click();  // as a mouse click would
    std::function<void()> OnClick;
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);

protected:
    void Created() override;
    void Rescaled() override;
    void PushState() override;

private:
    void Paint(HDC dc);
    UniqueBitmap glyph_;
    int glyphResource_ = 0;
    bool flat_ = false;
    bool pressed_ = false;
    bool tracking_ = false;
    bool hot_ = false;  // the pointer is over the button
};

// A numeric box with arrow buttons (see SpinRules.h for its rules).
class SpinEdit : public Control {
public:
    using Control::Control;
    void Create(Bounds bounds, const FontDesc& font, int minimum, int maximum, int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Value() const;            // unclamped; the minimum when the text is no number
    void SetValue(int value);     // clamped
    void SetIncrement(int step) { step_ = step; }  // what an arrow adds or takes away; 1 unless set
    std::function<void()> OnChange;
    HWND UpDownHandle() {
        Handle();
        return updown_;
    }

    void Command(WORD code) override;
    LRESULT Notify(NMHDR* nm) override;
    HBRUSH CtlColor(HDC dc) override;

protected:
    Bounds WindowBounds() const override;
    void Created() override;
    void Rescaled() override;
    void TextChanged() override;

private:
    Bounds ArrowsBounds() const;
    void Shown(bool visible) override;
    static LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void StepBy(int delta);
    HWND updown_ = nullptr;
    int min_ = 0, max_ = 0;
    int step_ = 1;
};

}  // namespace ui
