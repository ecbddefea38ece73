/*
 * Wraps the Windows child controls of a form so that their text, marks and visibility can be set
 * and read whether or not the window exists yet. A control is described first, in Build, and gets
 * its window later, in MakeWindow, which gives it its font, lets the kind add its parts (Created)
 * and then writes the stored state into it (PushState). From then on the window holds the truth
 * and getters read it back. Notifications reach a kind through Command or Notify; kinds drawn here
 * have a window procedure that finds its object through the window's user data.
 */
#include "Controls.h"

#include "Application.h"
#include "Error.h"
#include "Form.h"
#include "Glyphs.h"
#include "../core/ui/SpinRules.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {
// In design units; it goes through the form's Scale before use.
constexpr int kUpDownWidth = 15;

// Null until MakeWindow or Attach has stored the pointer, so messages sent during CreateWindowExW
// find no object and the window procedures must allow for that.
Control* ControlOf(HWND hwnd) {
    return reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}
}  // namespace

// ---- Control ----

namespace {
// The reported length may exceed what is copied, so the string is cut to the count GetWindowTextW
// returns. For "abc" the buffer holds 4 characters, the last for the terminator, and the result is
// cut back to 3.
std::wstring WindowTextOf(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(n, 0)));
    return s;
}
}  // namespace

Control::Control(TForm& form) : form_(form) { form.AddControl(this); }

// A child window dies with its parent, so the handle may already be stale here; IsWindow keeps it
// from being destroyed twice.
Control::~Control() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// Asking for the handle makes the form build its controls if this one has no window yet, so code
// that only wants a value should use the stored state instead.
HWND Control::Handle() {
    if (!hwnd_) form_.MakeControls();
    return hwnd_;
}

// The text is moved out before the rest, so args_.text is not to be read afterwards: text_ is the
// copy that counts, and MakeWindow creates the window with it.
void Control::Build(ControlArgs args) {
    text_ = std::move(args.text);  // from here on the text follows the values rule (Controls.h)
    args_ = std::move(args);
    form_.Enlist(this);
}

void Control::MakeWindow() {
    // A second call does nothing, and neither does one made before the form has a window, since a
    // child cannot be created without its parent.
    if (hwnd_ || !form_.Handle()) return;
    Application& app = Application::Instance();
    if (args_.classProc) app.RegisterWindowClass(args_.windowClass, args_.classProc);
    if (args_.commonControls) {
        INITCOMMONCONTROLSEX icc{sizeof(icc), args_.commonControls};
        InitCommonControlsEx(&icc);
    }
    // Virtual, so a kind may place its window elsewhere than at its scaled design bounds, as Memo
    // and SpinEdit do.
    const Bounds at = WindowBounds();
    hwnd_ = CreateWindowExW(args_.exStyle, args_.windowClass, text_.c_str(),
                            WS_CHILD | (visible_ ? WS_VISIBLE : 0) | WS_CLIPSIBLINGS | args_.style, at.left,
                            at.top, at.width, at.height, form_.Handle(), nullptr, app.InstanceHandle(), nullptr);
    if (!hwnd_) throw Error(resources::MessageId::WindowNotCreated);
    // Set before Created runs, so that messages raised from there on already find their object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    hfont_ = form_.FontFor(args_.font);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(hfont_), FALSE);
    if (!enabled_) EnableWindow(hwnd_, FALSE);
    // What the window tells while it is set up (a list's items going in) is not yet its state.
    making_ = true;
    // While making_ is set, Current leaves the stored values alone; otherwise a getter called from
    // Created would overwrite them with the new window's blank state. The flag must also fall when
    // this fails, or Current would go on ignoring the window.
    try {
        // Parts and contents come first, because the state pushed next may refer to them.
        Created();
        PushState();
    } catch (...) {
        making_ = false;
        throw;
    }
    making_ = false;
    // A tip given before the window existed was only stored, and is handed over now.
    if (!tip_.empty()) form_.SetTip(hwnd_, tip_);
}

Bounds Control::WindowBounds() const { return form_.Scale(args_.bounds); }

// Position and size are worked out again from the design bounds, not from the present size, so
// rounding does not add up over several changes. Rescaled comes last, when the new font and size
// are in force, for what a kind has to adjust itself.
void Control::DpiChanged() {
    if (!hwnd_) return;
    hfont_ = form_.FontFor(args_.font);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(hfont_), FALSE);
    const Bounds at = WindowBounds();
    SetWindowPos(hwnd_, nullptr, at.left, at.top, at.width, at.height, SWP_NOZORDER | SWP_NOACTIVATE);
    Rescaled();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Reads text and state a last time while the window can still answer, so the getters have them
// once it is gone.
void Control::WindowGoing() {
    if (!hwnd_) return;
    text_ = WindowTextOf(hwnd_);
    PullState();
}

// Refreshes the stored state before a getter returns it. It is const because the window's answer
// is only cached, not changed.
void Control::Current() const {
    if (hwnd_ && !making_) PullState();
}

// The common end of the setters: the window, if there is one, takes the new state, and the form
// hears of the change in either case.
void Control::Apply() {
    if (hwnd_) PushState();
    ValueChanged();
}

void Control::ValueChanged() { form_.ControlValueChanged(); }

// For a second window belonging to the same control, such as the spin arrows, so that ControlOf
// leads from it to this object too.
void Control::Attach(HWND extra) {
    SetWindowLongPtrW(extra, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

std::wstring Control::Text() const {
    if (hwnd_) text_ = WindowTextOf(hwnd_);
    return text_;
}

void Control::SetText(std::wstring_view text) {
    text_.assign(text);
    if (hwnd_) {
        // In a single-line edit box this raises EN_CHANGE, and Command then does what the other
        // branch does directly. Doing both here would report one change twice.
        SetWindowTextW(hwnd_, text_.c_str());  // the window tells its own change, if its kind has one
    } else {
        ValueChanged();
        TextChanged();
    }
}

// The leading :: picks the system's function; without it the method would call itself by name.
void Control::SetFocus() { ::SetFocus(Handle()); }
bool Control::Focused() const { return hwnd_ && GetFocus() == hwnd_; }

void Control::SetTip(std::wstring_view tip) {
    tip_ = tip;
    if (hwnd_) form_.SetTip(hwnd_, tip_);
}

// Without a window only the flag is kept, and MakeWindow applies it.
void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd_) EnableWindow(hwnd_, enabled);
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    if (!hwnd_) return;
    // A hidden control gives the focus on: the keyboard never rests where nothing shows.
    if (!visible && GetFocus() == hwnd_) SendMessageW(form_.Handle(), WM_NEXTDLGCTL, 0, FALSE);
    // SW_SHOWNA shows the window without activating it, so making a control visible does not move
    // the focus.
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    // Lets a kind with a further window show or hide that one along with it.
    Shown(visible);
}

// Gives the colours for text on the form's face. The brush belongs to the system and must not be
// deleted by the caller.
HBRUSH Control::CtlColor(HDC dc) {
    SetTextColor(dc, ColorToRGB(args_.font.color));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

// ---- PaintedControl ----

LRESULT CALLBACK PaintedControl::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<PaintedControl*>(ControlOf(hwnd));
    switch (msg) {
    // Lets the mouse through to the windows beneath, so a frame drawn around other controls does
    // not take their clicks.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    // A window class of our own does not remember WM_SETFONT, so the font is answered from the
    // object.
    case WM_GETFONT:
        return self ? reinterpret_cast<LRESULT>(self->hfont_) : 0;
    // Claims the background as erased, which avoids flicker; in return each Paint has to fill the
    // whole client area.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even without an object, because they mark the area as
        // painted; without them the system would keep sending WM_PAINT.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (self) self->Paint(dc, rc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void PaintedControl::CreatePainted(const wchar_t* cls, std::wstring_view text, Bounds bounds,
                                   const FontDesc& font) {
    Build({.windowClass = cls, .classProc = &PaintedControl::Proc, .bounds = bounds, .font = font, .text = std::wstring(text)});
}

// Asks for a fresh paint now that ControlOf finds the object; a paint before that draws nothing.
void PaintedControl::Created() { InvalidateRect(hwnd_, nullptr, TRUE); }

// ---- GroupBox ----

void GroupBox::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SelectObjectScope font(dc, hfont_);
    std::wstring caption = Text();
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = client;
    // The top edge runs through the middle of the caption: with a text height of 16 it lies at 8.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    // Without a caption the frame stays unbroken.
    if (caption.empty()) return;
    SIZE sz{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &sz);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, ColorToRGB(args_.font.color));
    const int indent = form_.Scale(8);
    // The opaque rectangle is 2 pixels wider than the text, which starts 1 pixel in, so the edge
    // is cut with a pixel of space on both sides. With an indent of 8 and a text 40 wide it covers
    // 8 to 50 and the text 9 to 49. The edge has to be drawn before this, or it would cross the
    // caption.
    RECT text{indent, 0, indent + sz.cx + 2, sz.cy};
    ExtTextOutW(dc, indent + 1, 0, ETO_OPAQUE, &text, caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
}

void GroupBox::Create(Bounds bounds, std::wstring_view caption, const FontDesc& font) {
    CreatePainted(L"VistrelGroupBox", caption, bounds, font);
}

// ---- CheckButton, RadioButton, CheckBox ----

bool CheckButton::Checked() const {
    Current();
    return checked_;
}

// Changes this button alone and leaves its group as it is. BM_SETCHECK raises no BN_CLICKED, so
// OnClick does not run for a change made from code.
void CheckButton::SetMark(bool checked) {
    checked_ = checked;
    Apply();
}

void CheckButton::PushState() { SendMessageW(hwnd_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0); }

void CheckButton::PullState() const { checked_ = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckButton::Command(WORD code) {
    // The form is told before the handler runs.
    if (code == BN_CLICKED) ValueChanged();
    if (code == BN_CLICKED && OnClick) OnClick();
}

void RadioButton::Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, RadioOptions options) {
    checked_ = options.checked;
    Build({.windowClass = L"BUTTON",
           .style = static_cast<DWORD>(BS_AUTORADIOBUTTON | WS_TABSTOP | (options.startsGroup ? WS_GROUP : 0)),
           .bounds = bounds,
           .font = font,
           .text = std::wstring(caption)});
    // The mark itself is already in checked_; this call clears the buttons of the group that were
    // made earlier.
    if (options.checked) SetChecked(true);
}

void RadioButton::SetChecked(bool checked) {
    SetMark(checked);
    if (!checked) return;
    // Setting one button of a group from code clears the others, as a click would. The group
    // runs, in creation order (the windows' order), from the control that starts a group to
    // the next one that does.
    const auto& order = form_.CreationOrder();
    // Example: A starts a group, B and C follow, D starts the next. Checking C stops at once on
    // the way forward, at D, then clears B and A on the way back and stops at A.
    auto self = std::find(order.begin(), order.end(), this);
    if (self == order.end()) return;
    for (auto it = self + 1; it != order.end() && !(*it)->StartsGroup(); ++it)
        if (auto* radio = dynamic_cast<RadioButton*>(*it)) radio->SetMark(false);
    // The first button of a group has nothing before it that belongs to the group.
    if (StartsGroup()) return;
    for (auto it = self; it != order.begin();) {
        --it;
        // Cleared before the test for the group's start, because the control that starts the group
        // is itself a member.
        if (auto* radio = dynamic_cast<RadioButton*>(*it)) radio->SetMark(false);
        if ((*it)->StartsGroup()) break;
    }
}

// WS_GROUP makes the box end a radio group that stands before it, so the arrow keys do not run
// from the radio buttons into it.
void CheckBox::Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, CheckOptions options) {
    checked_ = options.checked;
    Build({.windowClass = L"BUTTON",
           .style = static_cast<DWORD>(BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | (options.multiLine ? BS_MULTILINE : 0)),
           .bounds = bounds,
           .font = font,
           .text = std::wstring(caption)});
}

// ---- Edit, Memo ----

void Edit::Create(Bounds bounds, std::wstring_view text, const FontDesc& font, EditOptions options) {
    // Set before Build, since Created relies on path_ once the window is made.
    readOnly_ = options.readOnly;
    path_ = options.path;
    Build({.windowClass = L"EDIT",
           .style = static_cast<DWORD>(ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP | (readOnly_ ? ES_READONLY : 0)),
           .exStyle = WS_EX_CLIENTEDGE,
           .bounds = bounds,
           .font = font,
           .text = std::wstring(text)});
}

void Edit::Command(WORD code) {
    if (code != EN_CHANGE) return;
    ValueChanged();
    TextChanged();
}

namespace {
// The whole path, in the tip of a box that may show it cut; none for a text that is no path.
std::wstring PathTip(const std::wstring& text) {
    // A text such as "C:\data\a.txt" is returned whole, while "a.txt" gives an empty tip.
    return text.find_first_of(L"\\/") == std::wstring::npos ? std::wstring() : text;
}
}  // namespace

// Reached from Command when there is a window and from SetText when there is none, so tip and
// handler follow the text either way. The tip is already current when OnChange runs.
void Edit::TextChanged() {
    if (path_) SetTip(PathTip(Text()));
    if (OnChange) OnChange();
}

void Edit::Created() {
    if (!path_) return;
    // Plain edit boxes are left to the system; just path boxes get the extra procedure.
    SetWindowSubclass(hwnd_, &Edit::PathProc, 1, reinterpret_cast<DWORD_PTR>(this));
    SetTip(PathTip(Text()));
}

// Shortens a path to the given width without drawing it: DT_CALCRECT only measures, and
// DT_MODIFYSTRING writes the shortened text into the buffer. The device context must already hold
// the box's font, as the cut depends on it. A path that fits comes back unchanged, ended by the
// zero padding.
std::wstring Edit::ShownPath(HDC dc, const std::wstring& path, int width) {
    std::vector<wchar_t> shown(path.begin(), path.end());
    shown.resize(path.size() + 8, L'\0');  // room for the "…" the system writes in
    // At least 1 wide, so that a box with no room still gives a valid rectangle.
    RECT box{0, 0, std::max(width, 1), 1000};
    DrawTextW(dc, shown.data(), static_cast<int>(path.size()), &box,
              DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    return shown.data();
}

// Unfocused, the box draws its text itself, as the system would but with the path's middle cut;
// with the focus it is a plain box again, where the whole path can be scrolled and copied.
LRESULT CALLBACK Edit::PathProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<Edit*>(data);
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Gaining or losing the focus switches between the whole and the cut path, so the box must
        // be drawn anew.
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_PAINT: {
        if (GetFocus() == hwnd) break;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client, text;
        GetClientRect(hwnd, &client);
        // The edit control's own text rectangle, so the text does not jump when the focus comes
        // and the system draws it instead.
        SendMessageW(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        const HBRUSH back = self->CtlColor(dc);
        FillRect(dc, &client, back);
        SelectObjectScope font(dc, self->hfont_);
        // After CtlColor, which sets the normal text colour and would undo the grey.
        if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        // The cut path goes to the screen only. The window keeps the whole one, so Text still
        // returns it.
        const std::wstring shown = ShownPath(dc, WindowTextOf(hwnd), text.right - text.left);
        DrawTextW(dc, shown.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_TOP | DT_LEFT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &Edit::PathProc, 1);
        break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

HBRUSH Edit::CtlColor(HDC dc) {
    // Read-only boxes keep the window colour, like editable ones.
    SetTextColor(dc, ColorToRGB(args_.font.color));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, OPAQUE);
    return GetSysColorBrush(COLOR_WINDOW);
}

void Memo::Create(std::wstring_view text, const FontDesc& font) {
    readOnly_ = true;
    Build({.windowClass = L"EDIT",
           .style = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
           .exStyle = WS_EX_CLIENTEDGE,
           .font = font,
           .text = std::wstring(text)});
}

// The memo fills the form's client area, which is already in pixels and so is not scaled.
Bounds Memo::WindowBounds() const {
    RECT rc;
    GetClientRect(form_.Handle(), &rc);
    return {0, 0, rc.right, rc.bottom};
}

// Keeps the memo filling the form at its new client size.
void Memo::Moved(int width, int height) {
    if (hwnd_) MoveWindow(hwnd_, 0, 0, width, height, TRUE);
}

// ---- Button ----

void Button::Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, ButtonOptions options) {
    Build({.windowClass = L"BUTTON",
           .style = static_cast<DWORD>((options.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_GROUP),
           .bounds = bounds,
           .font = font,
           .text = std::wstring(caption)});
}

// A click on a push button changes no value, so unlike CheckButton it does not report one to the
// form.
void Button::Command(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

// ---- Label ----

void Label::Create(Bounds bounds, std::wstring_view caption, const FontDesc& font, LabelOptions options) {
    Build({.windowClass = L"STATIC",
           .style = static_cast<DWORD>((options.rightAligned ? SS_RIGHT : SS_LEFT) |
                                       (options.accessKey ? 0 : SS_NOPREFIX)),
           .bounds = bounds,
           .font = font,
           .text = std::wstring(caption)});
}

void Label::CreateLink(Bounds bounds, std::wstring_view caption, const FontDesc& font) {
    // Set before Build, because Created and Cursor depend on it. SS_NOTIFY below is what makes a
    // static control send STN_CLICKED at all.
    link_ = true;
    Build({.windowClass = L"STATIC",
           .style = SS_LEFT | SS_NOPREFIX | SS_NOTIFY,
           .bounds = bounds,
           .font = font,
           .text = std::wstring(caption)});
}

void Label::Created() {
    if (!link_) return;
    // The link is as wide as its text, so the whole address shows and is clickable.
    const std::wstring text = Text();
    WindowDC dc(hwnd_);
    // Measured in the control's font, which MakeWindow sets before it calls Created; the device
    // context's default font would give a wrong width.
    SelectObjectScope sel(dc.Get(), hfont_);
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), text.data(), static_cast<int>(text.size()), &size);
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, WindowBounds().height, SWP_NOMOVE | SWP_NOZORDER);
}

void Label::Command(WORD code) {
    if (code == STN_CLICKED && OnClick) OnClick();
}

HCURSOR Label::Cursor() const { return link_ ? LoadCursorW(nullptr, IDC_HAND) : nullptr; }

// ---- Bevel ----

void Bevel::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT line = client;
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);  // a lowered line along the top
}

// Paint draws no text here; the empty caption and the font merely fill CreatePainted's parameters.
void Bevel::Create(Bounds bounds) { CreatePainted(L"VistrelBevel", L"", bounds, UiFont(11)); }

// ---- SpeedButton ----

LRESULT CALLBACK SpeedButton::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<SpeedButton*>(ControlOf(hwnd));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // The coordinates are signed: while the mouse is captured they may lie left of or above the
    // window. A low word of 0xFFFB means -5, not 65531, and so counts as outside.
    auto inside = [hwnd](LPARAM l) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        return PtInRect(&rc, pt) != FALSE;
    };
    switch (msg) {
    case WM_LBUTTONDOWN:
    // Window classes are registered with double clicks on, so the second of two quick presses
    // arrives as this message; without it every other fast click would be lost.
    case WM_LBUTTONDBLCLK:
        // With the capture, moves and the release arrive even when the pointer has left the
        // button.
        SetCapture(hwnd);
        self->tracking_ = true;
        self->pressed_ = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (!self->hot_) {
            // A flat button shows its frame while the pointer is over it; the system says
            // when the pointer has left.
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
            // Hot only if the system agreed to report the leaving, otherwise the frame would stay
            // after the pointer is gone.
            if (TrackMouseEvent(&tme)) {
                self->hot_ = true;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        // During a press the button goes up and down as the pointer leaves and returns; it is
        // redrawn just when it crosses the edge.
        if (self->tracking_ && self->pressed_ != inside(lp)) {
            self->pressed_ = !self->pressed_;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_MOUSELEAVE:
        self->hot_ = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        // Decided before the state is cleared. ReleaseCapture sends WM_CAPTURECHANGED at once,
        // which clears tracking_ as well.
        bool click = self->tracking_ && inside(lp);
        self->tracking_ = false;
        self->pressed_ = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // Draws the button released before the handler runs, which may take long or open a dialog.
        UpdateWindow(hwnd);
        if (click) self->Click();
        return 0;
    }
    // If another window takes the capture, the press ends without a click.
    case WM_CAPTURECHANGED:
        self->tracking_ = false;
        self->pressed_ = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void SpeedButton::Create(Bounds bounds, int glyphResource) {
    glyphResource_ = glyphResource;
    Build({.windowClass = L"VistrelSpeedButton", .classProc = &SpeedButton::Proc, .bounds = bounds});
}

void SpeedButton::Created() { glyph_ = LoadGlyph(glyphResource_, form_.Dpi()); }

// The glyph is chosen by the form's resolution, so it is loaded again when that changes.
void SpeedButton::Rescaled() { Created(); }

void SpeedButton::SetFlat(bool flat) {
    if (flat_ == flat) return;
    flat_ = flat;
    Apply();
}

// Flatness lives only in the drawing, so pushing it to the window means a repaint.
void SpeedButton::PushState() { InvalidateRect(hwnd_, nullptr, FALSE); }

void SpeedButton::Click() {
    if (OnClick) Guarded(OnClick);
}

void SpeedButton::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // A flat button shows its frame only while it is pressed or under the pointer.
    if (flat_ && !pressed_ && !hot_) {
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
    }
    BITMAP bm{};
    GetObjectW(glyph_.Get(), sizeof(bm), &bm);
    MemoryDC mem(dc);
    if (!mem) return;
    SelectObjectScope sel(mem.Get(), glyph_.Get());
    // The bottom left pixel of the glyph names the colour that is left out in drawing.
    COLORREF transparent = GetPixel(mem.Get(), 0, bm.bmHeight - 1);
    int offset = pressed_ ? 1 : 0;
    // Centred, and moved by one pixel while pressed: a 16 wide glyph in a 25 wide button starts at
    // 4, or at 5 when pressed.
    int x = (rc.right - bm.bmWidth) / 2 + offset;
    int y = (rc.bottom - bm.bmHeight) / 2 + offset;
    TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem.Get(), 0, 0, bm.bmWidth, bm.bmHeight,
                   transparent);
}

// ---- SpinEdit ----

namespace {
// Takes the first character of the user's separator, and a point when the system gives none.
wchar_t DecimalSeparator() {
    wchar_t buf[4] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 4) > 0 && buf[0]) return buf[0];
    return L'.';
}
}  // namespace

void SpinEdit::Create(Bounds bounds, const FontDesc& font, int minimum, int maximum, int value) {
    min_ = minimum;
    max_ = maximum;
    Build({.windowClass = L"EDIT",
           .style = ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
           .exStyle = WS_EX_CLIENTEDGE,
           .bounds = bounds,
           .font = font,
           .text = std::to_wstring(spin::Clamp(value, minimum, maximum))});
}

// The edit part; the arrows take the design bounds' right end.
Bounds SpinEdit::WindowBounds() const {
    const Bounds b = form_.Scale(args_.bounds);
    // ArrowsBounds takes off the same scaled width, so box and arrows meet without gap or overlap:
    // unscaled, a width of 60 splits into 45 and 15.
    return {b.left, b.top, b.width - form_.Scale(kUpDownWidth), b.height};
}

Bounds SpinEdit::ArrowsBounds() const {
    const Bounds b = form_.Scale(args_.bounds);
    const int width = form_.Scale(kUpDownWidth);
    return {b.left + b.width - width, b.top, width, b.height};
}

void SpinEdit::Created() {
    const Bounds a = ArrowsBounds();
    updown_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | (Visible() ? WS_VISIBLE : 0) | WS_CLIPSIBLINGS, a.left,
                              a.top, a.width, a.height, form_.Handle(), nullptr,
                              Application::Instance().InstanceHandle(), nullptr);
    if (!updown_) throw Error(resources::MessageId::WindowNotCreated);
    // Links the arrows to this control, so their window leads back to it as the edit box does.
    Attach(updown_);
    // The arrows may size themselves on creation; keep them to the designed rectangle.
    Rescaled();
    // The arrows never move a position of their own: each press is one step of the value.
    SendMessageW(updown_, UDM_SETRANGE32, static_cast<WPARAM>(-1000), 1000);
    // Resting at 0 in the middle of the range, with Notify refusing each move, the arrows do not
    // run into an end, where they would stop reporting presses.
    SendMessageW(updown_, UDM_SETPOS32, 0, 0);
    SetWindowSubclass(hwnd_, &SpinEdit::EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Needs updown_, so Created calls it only after the arrows exist.
void SpinEdit::Rescaled() {
    const Bounds a = ArrowsBounds();
    SetWindowPos(updown_, nullptr, a.left, a.top, a.width, a.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(form_.Scale(1), form_.Scale(1)));
}

// The arrows are a window of their own and would otherwise stay behind when the box is hidden.
void SpinEdit::Shown(bool visible) {
    if (updown_) ShowWindow(updown_, visible ? SW_SHOWNA : SW_HIDE);
}

// The number is read from the text each time; no second copy exists that could disagree with it.
int SpinEdit::Value() const { return spin::ValueOf(Text(), min_); }

void SpinEdit::SetValue(int value) { SetText(std::to_wstring(spin::Clamp(value, min_, max_))); }

// The delta counts steps: -1 with a step of 5 asks for a change of -5.
void SpinEdit::StepBy(int delta) { SetValue(spin::Step(Text(), min_, max_, delta * step_)); }

void SpinEdit::Command(WORD code) {
    if (code == EN_CHANGE) {
        ValueChanged();
        TextChanged();
    } else if (code == EN_KILLFOCUS) {
        // The limits are applied on leaving the box, not during typing: with a minimum of 10, the
        // 1 of a 12 must be allowed to stand for a moment.
        if (auto bound = spin::ClampOnLeave(Text(), min_, max_)) SetValue(*bound);
    }
}

void SpinEdit::TextChanged() {
    if (OnChange) OnChange();
}

LRESULT SpinEdit::Notify(NMHDR* nm) {
    if (nm->hwndFrom == updown_ && nm->code == UDN_DELTAPOS) {
        auto* ud = reinterpret_cast<NMUPDOWN*>(nm);
        // Only the direction counts. Held arrows speed up and report larger deltas, but 5 still
        // becomes a single step up.
        int delta = ud->iDelta > 0 ? 1 : -1;
        Guarded([&] { StepBy(delta); });
        return 1;  // keep the arrows' own position unchanged
    }
    return 0;
}

HBRUSH SpinEdit::CtlColor(HDC dc) {
    SetTextColor(dc, ColorToRGB(args_.font.color));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

LRESULT CALLBACK SpinEdit::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                    DWORD_PTR data) {
    auto* self = reinterpret_cast<SpinEdit*>(data);
    switch (msg) {
    case WM_KEYDOWN:
        if (wp == VK_UP || wp == VK_DOWN) {
            Guarded([&] { self->StepBy(wp == VK_UP ? 1 : -1); });
            // Swallowed, or the edit box would also move its caret.
            return 0;
        }
        break;
    case WM_CHAR:
        // Refuses a typed character with a beep before the box sees it. Text put in by SetText
        // does not pass through here.
        if (!spin::AcceptsChar(static_cast<wchar_t>(wp), DecimalSeparator())) {
            MessageBeep(0);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // The box handles the arrow keys itself.
        return DefSubclassProc(hwnd, msg, wp, lp) | DLGC_WANTARROWS;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &SpinEdit::EditProc, 1);
        break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace ui
