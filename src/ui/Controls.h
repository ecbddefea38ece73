// The controls the program's windows are made of: thin objects over the Win32 controls,
// created from their design values, with their events as callable members.
#pragma once
#include "Graphics.h"
#include "Handles.h"
#include "Win.h"

#include <functional>
#include <string>
#include <string_view>

namespace ui {

class TForm;

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// Bounds given within a frame (a group box), as bounds within the form.
constexpr Bounds Within(Bounds frame, Bounds local) {
    return {frame.left + local.left, frame.top + local.top, local.width, local.height};
}

class Control {
public:
    explicit Control(TForm& form);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // The control's window, made now (with the rest of its form's) if it has none yet.
    HWND Handle() const;
    bool HasWindow() const { return hwnd_ != nullptr; }
    // Design bounds, within the form's client area.
    const Bounds& DesignBounds() const { return bounds_; }

    std::wstring Text() const;
    void SetText(std::wstring_view text);
    void SetFocus();
    bool Focused() const;
    void SetEnabled(bool enabled);
    const FontDesc& Font() const { return font_; }

    // Messages the form passes on to the control that sent them.
    virtual void Command(WORD code) {}
    virtual LRESULT Notify(NMHDR* nm) { return 0; }
    virtual HBRUSH CtlColor(HDC dc);
    virtual HCURSOR Cursor() const { return nullptr; }
    virtual void Moved(int width, int height) {}

    void FormDestroyed() { hwnd_ = nullptr; }
    // The control starts a group for the keyboard (WS_GROUP).
    bool StartsGroup() const { return startsGroup_; }

protected:
    // Records the control's design bounds, font, text and group style; make builds its window,
    // now or when its form's controls get their windows. Until then the control's values live
    // in the object (text_ and the members of each kind) and make applies them.
    void MakeWindow(Bounds bounds, const FontDesc& font, std::wstring_view text, DWORD style,
                    std::function<void()> make);
    void CreateWindowFor(const wchar_t* cls, std::wstring_view text, DWORD style, DWORD exStyle,
                         Bounds bounds, const FontDesc& font);
    void Attach(HWND extra);  // routes a second window's messages to this control
    TForm& form_;
    HWND hwnd_ = nullptr;
    Bounds bounds_;
    FontDesc font_;
    UniqueFont hfont_;
    std::wstring text_;     // the text while there is no window
    bool enabled_ = true;   // likewise
    bool startsGroup_ = false;
};

// A control drawn entirely by us that takes no clicks: they go to whatever lies beneath.
class PaintedControl : public Control {
public:
    using Control::Control;

protected:
    void CreatePainted(const wchar_t* cls, std::wstring_view text, Bounds bounds, const FontDesc& font);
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

// A button with a check mark: its state, held by the object until the button has a window.
class CheckButton : public Control {
public:
    using Control::Control;
    bool Checked() const;
    std::function<void()> OnClick;
    void Command(WORD code) override;

protected:
    // Makes the button's window with its style and the state it holds.
    void MakeButton(Bounds bounds, std::wstring_view caption, const FontDesc& font, DWORD style, bool checked);
    // This button's own mark, with or without a window.
    void SetMark(bool checked);

private:
    bool checked_ = false;  // while there is no window
};

class RadioButton : public CheckButton {
public:
    using CheckButton::CheckButton;
    // firstInGroup starts a new group of mutually exclusive buttons.
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, bool checked,
                bool firstInGroup);
    void SetChecked(bool checked);
};

class CheckBox : public CheckButton {
public:
    using CheckButton::CheckButton;
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, bool checked,
                bool multiLine = false);
    void SetChecked(bool checked) { SetMark(checked); }
};

class Edit : public Control {
public:
    using Control::Control;
    void Create(Bounds bounds, std::wstring_view text, const FontDesc& font, bool readOnly = false);
    bool ReadOnly() const { return readOnly_; }
    std::function<void()> OnChange;
    void Command(WORD code) override;
    HBRUSH CtlColor(HDC dc) override;

protected:
    bool readOnly_ = false;
};

// A multi-line, word-wrapping text box that fills its form's client area.
class Memo : public Edit {
public:
    using Edit::Edit;
    void Create(std::wstring_view text, const FontDesc& font);
    void Moved(int width, int height) override;
};

class Button : public Control {
public:
    using Control::Control;
    // The default button takes Enter anywhere in its form.
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, bool isDefault = false);
    std::function<void()> OnClick;
    void Command(WORD code) override;
};

class Label : public Control {
public:
    using Control::Control;
    // With accessKey, "&" marks the letter that, with Alt, moves the focus to the next control.
    void Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, bool accessKey = false);
    // A label that looks like a link: hand cursor and a click event.
    void CreateLink(Bounds bounds, std::wstring_view caption, const FontDesc& font);
    std::function<void()> OnClick;
    void Command(WORD code) override;
    HCURSOR Cursor() const override;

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

private:
    void Paint(HDC dc);
    UniqueBitmap glyph_;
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
    std::function<void()> OnChange;
    HWND UpDownHandle() const {
        Handle();
        return updown_;
    }

    void Command(WORD code) override;
    LRESULT Notify(NMHDR* nm) override;
    HBRUSH CtlColor(HDC dc) override;

private:
    void MakeWindows(Bounds bounds, const FontDesc& font);
    static LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void StepBy(int delta);
    HWND updown_ = nullptr;
    int min_ = 0, max_ = 0;
};

}  // namespace ui
