#include "Application.h"

#include "Error.h"
#include "Form.h"

namespace ui {

Application& Application::Instance() {
    static Application app;
    return app;
}

void Application::Initialize(HINSTANCE instance) {
    instance_ = instance;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS |
                                              ICC_USEREX_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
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
    if (!RegisterClassExW(&wc)) throw Error(L"Failed to register a window class");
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
