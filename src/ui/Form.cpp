#include "Form.h"

#include "Application.h"
#include "Controls.h"
#include "Error.h"
#include "Screen.h"

#include <algorithm>
#include <exception>

namespace ui {

namespace {
constexpr wchar_t kFormClass[] = L"VistrelForm";
constexpr int kAppIconResource = 1;

DWORD StyleOf(const FormDesign& d) {
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    switch (d.border) {
    case BorderKind::Single: style |= WS_OVERLAPPED; break;
    case BorderKind::Sizeable: style |= WS_OVERLAPPED | WS_THICKFRAME; break;
    case BorderKind::Dialog: style |= WS_POPUP | DS_MODALFRAME; break;
    }
    if (d.minimizeBox) style |= WS_MINIMIZEBOX;
    if (d.maximizeBox) style |= WS_MAXIMIZEBOX;
    return style;
}

DWORD ExStyleOf(const FormDesign& d) {
    return WS_EX_CONTROLPARENT | (d.border == BorderKind::Dialog ? WS_EX_DLGMODALFRAME : 0);
}
}  // namespace

TForm::TForm(FormDesign design) : design_(std::move(design)) {}

TForm::~TForm() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void TForm::AddControl(Control* control) { controls_.push_back(control); }

void TForm::Enlist(Control* control) {
    creationOrder_.push_back(control);
    if (controlsMade_) control->MakeWindow();
}

void TForm::MakeControls() {
    if (controlsMade_ || !hwnd_) return;
    controlsMade_ = true;
    std::exception_ptr first;
    for (Control* c : creationOrder_) {
        try {
            c->MakeWindow();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

HFONT TForm::FontFor(const FontDesc& font) {
    // The colour is drawn by the control, not held by the font.
    auto same = [&](const auto& entry) {
        const FontDesc& f = entry.first;
        return f.name == font.name && f.height == font.height && f.style == font.style && f.charset == font.charset;
    };
    auto it = std::find_if(controlFonts_.begin(), controlFonts_.end(), same);
    if (it != controlFonts_.end()) return it->second.Get();
    FontDesc scaled = font;
    scaled.height = Scale(font.height);
    controlFonts_.emplace_back(font, CreateFontFrom(scaled));
    return controlFonts_.back().second.Get();
}

Control* TForm::FromHandle(HWND child) const {
    if (!child || GetParent(child) != hwnd_) return nullptr;
    auto* c = reinterpret_cast<Control*>(GetWindowLongPtrW(child, GWLP_USERDATA));
    if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) return nullptr;
    return c;
}

void TForm::Create() {
    Guarded([this] {
        const wchar_t* windowClass = design_.windowClass ? design_.windowClass : kFormClass;
        Application::Instance().RegisterWindowClass(windowClass, DefWindowProcW,
                                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        const SIZE frame = FrameSizeAt(StyleOf(design_), ExStyleOf(design_), kDesignDpi);
        designFrame_ = {frame.cx, frame.cy};
        designOuter_ = {design_.width, design_.height};
        if (design_.clientSize) designOuter_ = {design_.width + frame.cx, design_.height + frame.cy};
        Application& app = Application::Instance();
        // Secondary windows are owned by the main window: they stay above it and go with it.
        HWND owner = (app.MainForm() && app.MainForm() != this) ? app.MainForm()->Handle() : nullptr;
        hwnd_ = CreateWindowExW(ExStyleOf(design_), windowClass, design_.caption.c_str(),
                                StyleOf(design_), 0, 0, designOuter_.width, designOuter_.height, owner,
                                nullptr, app.InstanceHandle(), nullptr);
        if (!hwnd_) throw Error(resources::MessageId::WindowNotCreated);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm::StaticWndProc));
        // Laid out for the monitor it opens on: secondary windows open over the main window.
        dpi_ = WindowDpi(owner ? owner : hwnd_);
        outer_ = OuterSizeAt(dpi_);
        const SIZE opening = OpeningSize();
        SetWindowPos(hwnd_, nullptr, 0, 0, opening.cx, opening.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        font_ = CreateFontFrom(UiFont(Scale(design_.fontHeight)));
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
        LoadIcons();
        // The main window shows at once; the others may never be opened.
        BuildControls();
        if (app.MainForm() == this) MakeControls();
    });
    Guarded([this] {
        if (!hwnd_) return;
        FormCreate();
        LoadValues();
    });
    Application::Instance().NotifyLifecycle(L"create", *this);
}

void TForm::Destroy() {
    if (!hwnd_) return;  // once: the session's end may have destroyed it already
    Guarded([this] {
        FormDestroy();
        SaveValues();
    });
    Application::Instance().NotifyLifecycle(L"destroy", *this);
    for (Control* c : controls_) c->WindowGoing();
    if (hwnd_) {
        HWND h = hwnd_;
        DestroyWindow(h);
        hwnd_ = nullptr;
    }
    for (Control* c : controls_) c->FormDestroyed();
    tips_ = nullptr;  // went with the form's window
    tipShownFor_ = nullptr;
    controlFonts_.clear();
    bigIcon_.Reset();
    smallIcon_.Reset();
}

void TForm::SetClientSize(Size design) {
    design_.width = design.width;
    design_.height = design.height;
    design_.clientSize = true;
    designOuter_ = {design.width + designFrame_.width, design.height + designFrame_.height};
    if (!hwnd_) return;
    outer_ = OuterSizeAt(dpi_);
    const SIZE size = OpeningSize();
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE TForm::OuterSizeAt(int dpi) const {
    const SIZE frame = FrameSizeAt(StyleOf(design_), ExStyleOf(design_), dpi);
    const Size outer = OuterSizeAtDpi(designOuter_, designFrame_, {frame.cx, frame.cy}, dpi);
    return {outer.width, outer.height};
}

SIZE TForm::OpeningSize() const {
    SIZE size = outer_;
    if (design_.fixedSize) return size;
    // A window the user can size opens no bigger than its monitor's work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        size.cx = std::min<LONG>(size.cx, monitor.rcWork.right - monitor.rcWork.left);
        size.cy = std::min<LONG>(size.cy, monitor.rcWork.bottom - monitor.rcWork.top);
    }
    return size;
}

void TForm::LoadIcons() {
    if (!design_.appIcon) return;
    // Drawn for the sizes the system asks at this density, not stretched from another.
    HINSTANCE inst = Application::Instance().InstanceHandle();
    auto load = [&](int cx, int cy) {
        return UniqueIcon(static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(kAppIconResource), IMAGE_ICON,
                                                        SystemMetricAt(cx, dpi_), SystemMetricAt(cy, dpi_), 0)));
    };
    UniqueIcon big = load(SM_CXICON, SM_CYICON), small = load(SM_CXSMICON, SM_CYSMICON);
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.Get()));
    bigIcon_ = std::move(big);  // the ones the window showed until now go only now
    smallIcon_ = std::move(small);
}

void TForm::ApplyDpi(int dpi, const RECT* suggested) {
    if (dpi <= 0) return;
    UniqueFont font = CreateFontFrom(UiFont(ScaleToDpi(design_.fontHeight, dpi)));  // nothing changed yet
    dpi_ = dpi;
    outer_ = OuterSizeAt(dpi);
    std::swap(font_, font);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    // The controls' fonts in use go once every control has its new one.
    std::vector<std::pair<FontDesc, UniqueFont>> oldFonts = std::move(controlFonts_);
    controlFonts_.clear();
    LoadIcons();
    RECT at = BoundsRect();
    if (suggested) at = *suggested;
    int w = at.right - at.left, h = at.bottom - at.top;
    if (design_.fixedSize || !suggested) {
        const SIZE size = OpeningSize();
        w = size.cx;
        h = size.cy;
    }
    SetWindowPos(hwnd_, nullptr, at.left, at.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    std::exception_ptr first;
    for (Control* c : creationOrder_) {
        try {
            c->DpiChanged();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    ScaleTips();
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (first) {
        // A control that did not get its new font still draws with its old one: it stays.
        for (auto& old : oldFonts) controlFonts_.push_back(std::move(old));
        std::rethrow_exception(first);
    }
}

namespace {
constexpr UINT_PTR kTipSubclass = 0x7469;  // "ti"

}  // namespace

// The form's tips are shown by hand: when the pointer has rested on a control, under it, until
// the pointer leaves or a button is pressed. A tip the tooltip window tracks by itself keeps
// timers running while the pointer rests (hundreds of wake-ups a second under some systems);
// this one costs only the system's hover and leave notices.
LRESULT CALLBACK TForm::TipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* form = reinterpret_cast<TForm*>(data);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = form->hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    auto hide = [&] {
        if (form->tipShownFor_ != hwnd) return;
        form->tipShownFor_ = nullptr;
        if (form->tips_) SendMessageW(form->tips_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    };
    switch (msg) {
    case WM_MOUSEMOVE: {
        // After the control's own handling, which may ask for the leave notice itself (a request
        // that replaces the one before it on some systems).
        const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
        if (form->tipShownFor_ != hwnd) {
            TRACKMOUSEEVENT now{sizeof(now), TME_QUERY, nullptr, 0};
            const bool asked = TrackMouseEvent(&now) && now.hwndTrack == hwnd && (now.dwFlags & TME_HOVER);
            TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, hwnd, HOVER_DEFAULT};
            if (!asked) TrackMouseEvent(&tme);
        }
        return result;
    }
    case WM_MOUSEHOVER:
        if (form->tips_) {
            RECT rc;
            GetWindowRect(hwnd, &rc);
            form->tipShownFor_ = hwnd;
            SendMessageW(form->tips_, TTM_TRACKPOSITION, 0, MAKELPARAM(rc.left, rc.bottom + 2));
            SendMessageW(form->tips_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
        }
        break;
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KILLFOCUS:
        hide();
        break;
    case WM_NCDESTROY:
        hide();
        RemoveWindowSubclass(hwnd, &TipProc, kTipSubclass);
        break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

void TForm::SetTip(HWND control, const std::wstring& text) {
    if (!hwnd_ || !control) return;
    if (!tips_) {
        if (text.empty()) return;
        tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOANIMATE | TTS_NOFADE,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                Application::Instance().InstanceHandle(), nullptr);
        if (!tips_) throw Error(resources::MessageId::WindowNotCreated);
        ScaleTips();
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // Asked with no text buffer, which the query would write into.
    const bool known = SendMessageW(tips_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    if (text.empty()) {
        if (known) {
            SendMessageW(tips_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
            SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        return;
    }
    SendMessageW(tips_, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!known) SetWindowSubclass(control, &TipProc, kTipSubclass, reinterpret_cast<DWORD_PTR>(this));
}

// The tips in the controls' font at the window's density, a long one wrapped onto lines.
void TForm::ScaleTips() {
    if (!tips_) return;
    SendMessageW(tips_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(UiFont(13))), FALSE);
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, Scale(360));
}

RECT TForm::BoundsRect() const {
    RECT rc{};
    GetWindowRect(hwnd_, &rc);
    return rc;
}

bool TForm::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void TForm::PlaceOnFirstShow() {
    // Centred at the size for the monitor it lands on: a move to a monitor of another density
    // lays the window out again (the system says so while it moves it), and it is centred anew.
    for (int pass = 0; pass < 2; ++pass) {
        RECT self = BoundsRect();
        int w = self.right - self.left, h = self.bottom - self.top;
        int left, top;
        TForm* main = Application::Instance().MainForm();
        if (!main || main == this) {
            left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
            top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        } else {
            RECT m = main->BoundsRect();
            left = m.left + ((m.right - m.left) - w) / 2;
            top = m.top + ((m.bottom - m.top) - h) / 2;
        }
        const int before = dpi_;
        SetWindowPos(hwnd_, nullptr, std::max(left, 0), std::max(top, 0), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (dpi_ == before) break;
    }
}

void TForm::Show() {
    if (!hwnd_) return;
    Guarded([this] { MakeControls(); });  // shown, and whole as far as it could be made
    bool first = !everShown_;
    if (first) {
        PlaceOnFirstShow();
        everShown_ = true;
    }
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    ShowWindow(hwnd_, SW_SHOW);
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd_);
    // The first showing, and every showing as a modal window, puts the keyboard focus on the
    // first control in the keyboard order; other showings put it where it was when the window
    // was left. While the window is open, leaving and coming back keeps the control.
    if (first || modal_) {
        if (HWND firstStop = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) {
            ::SetFocus(firstStop);
            lastFocus_ = firstStop;
        }
    } else if (HWND focus = GetFocus(); !focus || !IsChild(hwnd_, focus)) {
        RestoreFocus();
    }
}

void TForm::Hide() {
    if (!hwnd_) return;
    RememberFocus();
    ShowWindow(hwnd_, SW_HIDE);
}

void TForm::RememberFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
}

bool TForm::RestoreFocus() {
    HWND target = lastFocus_;
    if (!target || !IsWindow(target) || !IsChild(hwnd_, target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (!target || target == hwnd_) return false;
    ::SetFocus(target);
    return true;
}

void TForm::ShowModal() {
    if (!hwnd_) return;
    if (modal_ || Visible()) throw Error(resources::MessageId::VisibleWindowModal);
    HWND previousActive = GetActiveWindow();
    std::vector<HWND> disabled;
    for (TForm* f : Application::Instance().Forms()) {
        // Only the windows the user can see: a hidden one may be the next modal window, shown
        // from inside this one, and must take input then.
        if (f != this && f->Handle() && IsWindowVisible(f->Handle()) && IsWindowEnabled(f->Handle())) {
            f->RememberFocus();  // before disabling, which may take the focus away
            EnableWindow(f->Handle(), FALSE);
            disabled.push_back(f->Handle());
        }
    }
    modal_ = true;
    Show();
    Application::Instance().ProcessMessagesUntil([this] { return !modal_ || !hwnd_; });
    modal_ = false;
    // Give the others their input back before hiding, so activation returns to them.
    for (HWND h : disabled) EnableWindow(h, TRUE);
    Hide();
    if (previousActive && IsWindow(previousActive)) SetActiveWindow(previousActive);
}

void TForm::Close() {
    if (Application::Instance().MainForm() == this) {
        PostQuitMessage(0);
        return;
    }
    if (modal_) {
        modal_ = false;  // ShowModal hides the window once the others are enabled again
        return;
    }
    Hide();
}

LRESULT CALLBACK TForm::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->WndProc(msg, wp, lp);
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (Control* c = FromHandle(reinterpret_cast<HWND>(lp))) {
            Guarded([&] { c->Command(HIWORD(wp)); });
            return 0;
        }
        // Enter and Esc, from the keyboard handling as OK and Cancel of no control; the main
        // window takes neither.
        if (lp == 0 && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
            if (Application::Instance().MainForm() != this)
                Guarded([&] { LOWORD(wp) == IDOK ? EnterPressed() : EscPressed(); });
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lp);
        if (Control* c = FromHandle(nm->hwndFrom)) {
            LRESULT result = 0;
            Guarded([&] { result = c->Notify(nm); });
            return result;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        if (Control* c = FromHandle(reinterpret_cast<HWND>(lp)))
            return reinterpret_cast<LRESULT>(c->CtlColor(reinterpret_cast<HDC>(wp)));
        break;
    case WM_SETCURSOR:
        if (Control* c = FromHandle(reinterpret_cast<HWND>(wp))) {
            if (HCURSOR cursor = c->Cursor(); cursor && LOWORD(lp) == HTCLIENT) {
                SetCursor(cursor);
                return TRUE;
            }
        }
        break;
    case WM_GETMINMAXINFO:
        if (design_.fixedSize) {
            auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
            mm->ptMinTrackSize = {outer_.cx, outer_.cy};
            mm->ptMaxTrackSize = {outer_.cx, outer_.cy};
            return 0;
        }
        break;
    case WM_GETDPISCALEDSIZE:
        // A fixed window's size at the new density is ours to say, so the system's suggested
        // rectangle has it.
        if (design_.fixedSize) {
            *reinterpret_cast<SIZE*>(lp) = OuterSizeAt(static_cast<int>(wp));
            return TRUE;
        }
        break;
    case WM_DPICHANGED:
        Guarded([&] { ApplyDpi(HIWORD(wp), reinterpret_cast<const RECT*>(lp)); });
        return 0;
    case WM_SIZE:
        for (Control* c : controls_) c->Moved(LOWORD(lp), HIWORD(lp));
        Resized();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            RememberFocus();
        } else if (!HIWORD(wp) && RestoreFocus()) {
            return 0;  // not the default, which would focus the window itself
        }
        break;
    case WM_NEXTDLGCTL:
        // The keyboard handling's request, as for a dialog: a label's Alt+letter moves the
        // focus on to the control after the label.
        if (LOWORD(lp)) {
            ::SetFocus(reinterpret_cast<HWND>(wp));
        } else if (HWND next = GetNextDlgTabItem(hwnd_, GetFocus(), wp != 0)) {
            ::SetFocus(next);
        }
        return 0;
    case WM_CANCELMODE:  // also sent just before the window is disabled under a modal one
        RememberFocus();
        break;
    case WM_ENABLE:
        if (!wp) RememberFocus();
        break;
    case WM_CLOSE:
        Guarded([this] { Close(); });
        return 0;
    case WM_ENDSESSION:
        // The user's session ends (log-off, shutdown, restart): keep what the user chose, as a
        // normal exit would, before the system ends the process.
        if (wp) Application::Instance().EndSession();
        return 0;
    }
    // A tool outside the process (the soak) reads the owners' live-handle counts over hours:
    // wParam is the kind.
    static const UINT liveHandlesMessage = RegisterWindowMessageW(L"VistrelLiveHandles");
    if (msg == liveHandlesMessage && msg != 0)
        return wp < static_cast<WPARAM>(HandleKind::Count) ? LiveHandles(static_cast<HandleKind>(wp)) : -1;
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace ui
