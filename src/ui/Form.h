// The form: a top-level window that owns its controls and dispatches their events.
#pragma once
#include "Graphics.h"
#include "Handles.h"
#include "../core/ui/Scaling.h"
#include "Win.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {

class Control;

enum class BorderKind {
    Single,     // fixed frame, caption, title-bar buttons as given
    Sizeable,   // thick frame
    Dialog,     // dialog frame, close box only
};

struct FormDesign {
    const wchar_t* name = L"TForm";  // class name, for diagnostics and lifecycle hooks
    const wchar_t* windowClass = nullptr;  // the window class's name; none: the forms' shared one
    std::wstring caption;
    int width = 0;                    // outer size, or the client size when clientSize is set
    int height = 0;
    bool clientSize = false;
    BorderKind border = BorderKind::Single;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool fixedSize = true;            // least and greatest size equal to the design size
    int fontHeight = 11;              // character height of the form's font, in pixels
    bool appIcon = false;             // shows the program's icon
};

class TForm {
public:
    explicit TForm(FormDesign design);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    // Builds the window and its controls with their design values, then runs FormCreate and
    // LoadValues; a failure in either is shown and the window still exists. The main form's
    // controls get their windows at once; another form's controls hold their design values and
    // what FormCreate and LoadValues set, and get their windows when the form is first shown or
    // a control's handle is first asked for (MakeControls), since most of those forms are never
    // opened.
    void Create();
    // Runs FormDestroy and SaveValues (a failure is shown), then destroys the window and its
    // controls.
    void Destroy();

    void Show();      // visible, in front; centred on its first showing
    void ShowModal();  // shows and waits until the window is closed; other forms are disabled
    void Hide();
    void Close();     // the close box: the main form ends the program, others hide

    bool Visible() const;
    bool Modal() const { return modal_; }
    HWND Handle() const { return hwnd_; }
    const wchar_t* Name() const { return design_.name; }
    RECT BoundsRect() const;
    // The outer size at 96 pixels per inch, as designed or as the form's layout made it.
    Size DesignOuterSize() const { return designOuter_; }
    HFONT Font() const { return font_.Get(); }
    // The pixels per inch the window is laid out for, and a design length or bounds at them.
    int Dpi() const { return dpi_; }
    int Scale(int design) const { return ScaleToDpi(design, dpi_); }
    Bounds Scale(Bounds design) const { return ScaleToDpi(design, dpi_); }

    // Controls register themselves with their form on creation.
    void AddControl(Control* control);
    // A control described by its Create: its window is made now when the form's controls have
    // their windows, otherwise when they get them, in the order the controls were created.
    void Enlist(Control* control);
    // Gives every control of the form its window, once. A control whose window cannot be made
    // does not keep the others from theirs; the first failure is then thrown.
    void MakeControls();
    bool ControlsMadeYet() const { return controlsMade_; }
    // The controls in the order they were created: the keyboard order.
    const std::vector<Control*>& CreationOrder() const { return creationOrder_; }
    // The form's font for a design font, at the window's pixels per inch: one per distinct font,
    // shared by the controls that use it, released with the form's window or when the window
    // moves to another pixels per inch.
    HFONT FontFor(const FontDesc& font);
    // The tooltip of one of the form's control windows: added, changed, or with an empty text
    // taken away. The form's one tooltip window is made on the first.
    void SetTip(HWND control, const std::wstring& text);
    // A control's value changed, by the user or by code.
    virtual void ControlValueChanged() {}
    // A key pressed in the window (WM_KEYDOWN, or an Alt+letter's WM_SYSCHAR), before the keyboard
    // handling moves the focus with it: true when the form took it.
    virtual bool KeyPreview(const MSG& msg) { return false; }

protected:
    // The client area's design size, for a form that lays its controls out in BuildControls:
    // the window takes it at once, at its pixels per inch.
    void SetClientSize(Size design);
    // Enter and Esc pressed in a window other than the main one: it hides, as its close box does.
    virtual void EnterPressed() { Close(); }
    virtual void EscPressed() { Close(); }
    virtual void BuildControls() {}
    virtual void FormCreate() {}
    virtual void FormDestroy() {}
    // The values the window keeps between runs: loaded right after FormCreate, saved right
    // after FormDestroy.
    virtual void LoadValues() {}
    virtual void SaveValues() {}
    virtual void Resized() {}
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void PlaceOnFirstShow();
    // The outer size at dpi (see OuterSizeAtDpi).
    SIZE OuterSizeAt(int dpi) const;
    // outer_, or for a window the user can size, no more of it than its monitor's work area.
    SIZE OpeningSize() const;
    // Lays the window out again at dpi: its size (the system's suggested rectangle, when it
    // gives one), fonts, icons and every control's bounds and pictures.
    void ApplyDpi(int dpi, const RECT* suggested);
    void LoadIcons();
    Control* FromHandle(HWND child) const;
    // The control with the keyboard focus is remembered when the window is left and gets the
    // focus back when the window is active again (a modal window only while it stays open).
    void RememberFocus();
    bool RestoreFocus();

    FormDesign design_;
    HWND hwnd_ = nullptr;
    int dpi_ = kDesignDpi;
    Size designOuter_;  // at 96 pixels per inch
    Size designFrame_;  // the system's frame around the client area at 96
    SIZE outer_{};      // at dpi_
    UniqueFont font_;
    UniqueIcon bigIcon_, smallIcon_;
    std::vector<Control*> controls_;
    std::vector<Control*> creationOrder_;
    std::vector<std::pair<FontDesc, UniqueFont>> controlFonts_;
    bool controlsMade_ = false;
    bool everShown_ = false;
    bool modal_ = false;
    HWND lastFocus_ = nullptr;
    // The tooltips' window, owned by the form's window and destroyed with it.
    HWND tips_ = nullptr;
    HWND tipShownFor_ = nullptr;  // the control whose tip shows now
    void ScaleTips();
    static LRESULT CALLBACK TipProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

}  // namespace ui
