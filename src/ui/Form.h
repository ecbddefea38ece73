// The form: a top-level window that owns its controls and dispatches their events.
#pragma once
#include "Graphics.h"
#include "Handles.h"
#include "Win.h"

#include <string>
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

    // Builds the window and its controls with their design values, then runs FormCreate;
    // a failure in FormCreate is shown and the window still exists.
    void Create();
    // Runs FormDestroy (a failure is shown), then destroys the window and its controls.
    void Destroy();

    void Show();      // visible, in front; centred on its first showing
    int ShowModal();  // shows and waits until the window is closed; other forms are disabled
    void Hide();
    void Close();     // the close box: the main form ends the program, others hide

    bool Visible() const;
    bool Modal() const { return modal_; }
    HWND Handle() const { return hwnd_; }
    const wchar_t* Name() const { return design_.name; }
    RECT BoundsRect() const;
    HFONT Font() const { return font_.Get(); }

    // Controls register themselves with their form on creation.
    void AddControl(Control* control);

protected:
    virtual void BuildControls() {}
    virtual void FormCreate() {}
    virtual void FormDestroy() {}
    virtual void Resized() {}
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void PlaceOnFirstShow();
    Control* FromHandle(HWND child) const;
    // The control with the keyboard focus is remembered when the window is left and gets the
    // focus back when the window is active again.
    void RememberFocus();
    bool RestoreFocus();

    FormDesign design_;
    HWND hwnd_ = nullptr;
    UniqueFont font_;
    std::vector<Control*> controls_;
    bool everShown_ = false;
    bool modal_ = false;
    HWND lastFocus_ = nullptr;
};

}  // namespace ui
