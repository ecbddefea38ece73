#include "Application.h"

#include "Error.h"
#include "Form.h"

#include <cwchar>

namespace ui {

LifecycleCalls& LifecycleCalls::System() {
    static SystemLifecycleCalls calls;
    return calls;
}

Application& Application::Instance() {
    static Application app;
    return app;
}

void Application::Initialize(HINSTANCE instance) {
    instance_ = instance;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS |
                                              ICC_USEREX_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // Every message this thread takes, in our windows and in the system's boxes and dialogs
    // (message boxes, the font, colour and file dialogs) alike.
    if (!buttonHover_) buttonHover_.Reset(SetWindowsHookExW(WH_GETMESSAGE, &MessageTaken, nullptr, GetCurrentThreadId()));
}

// A button of the common controls asks, on a move over it while nothing is tracked, to hear of
// the pointer's hover after 1 ms and of its leaving; Wine then looks for the leaving every
// millisecond for as long as the pointer rests there, a thousand wake-ups a second. Asking
// first, for the button, at the system's hover time keeps its hot look and its leave message
// and costs what any hover does.
LRESULT CALLBACK Application::MessageTaken(int code, WPARAM wp, LPARAM lp) {
    const auto* msg = reinterpret_cast<const MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE && msg->message == WM_MOUSEMOVE && msg->hwnd) {
        wchar_t cls[16] = {};
        if (GetClassNameW(msg->hwnd, cls, 16) && _wcsicmp(cls, L"Button") == 0) {
            TRACKMOUSEEVENT now{sizeof(now), TME_QUERY, nullptr, 0};
            if (!TrackMouseEvent(&now) || now.hwndTrack != msg->hwnd || !(now.dwFlags & TME_LEAVE)) {
                TRACKMOUSEEVENT ask{sizeof(ask), TME_HOVER | TME_LEAVE, msg->hwnd, HOVER_DEFAULT};
                TrackMouseEvent(&ask);
            }
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

void Application::RegisterWindowClass(const wchar_t* name, WNDPROC proc, HBRUSH background) const {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (GetClassInfoExW(instance_, name, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc)) throw Error(resources::MessageId::ClassNotRegistered);
}

void Application::Register(TForm* form, std::function<void()> forget) {
    forms_.push_back(form);
    forget_.push_back(std::move(forget));
}

bool Application::Dispatch(MSG& msg) {
    // Keyboard navigation (Tab, arrows among radio buttons) inside our forms.
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    for (TForm* form : forms_) {
        if (form->Handle() && form->Handle() == top) {
            if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSCHAR) && form->KeyPreview(msg)) return true;
            if (IsDialogMessageW(top, &msg)) return true;
            break;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void Application::Run(bool showMainForm) {
    if (TForm* main = MainForm(); main && showMainForm) main->Show();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
}

bool Application::ProcessMessagesUntil(const std::function<bool()>& done) {
    MSG msg;
    while (!done()) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (got < 0) return false;
        Dispatch(msg);
    }
    return true;
}

void Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

void Application::EndSession() {
    if (sessionEnded_) return;  // every top-level window hears of it
    sessionEnded_ = true;
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->Destroy();
    PostQuitMessage(0);
}

void Application::DestroyForms() {
    while (!forms_.empty()) {
        TForm* form = forms_.back();
        form->Destroy();
        forms_.pop_back();
        forget_.back()();
        forget_.pop_back();
        delete form;
    }
    sessionEnded_ = false;
}

}  // namespace ui
