#include "Error.h"

#include "Application.h"
#include "Win.h"

#include <new>

namespace ui {

namespace {
ErrorHook& Hook() {
    static ErrorHook hook;
    return hook;
}

std::wstring Widen(const char* text) {
    std::wstring out;
    for (; text && *text; ++text) out.push_back(static_cast<unsigned char>(*text));
    return out;
}
}  // namespace

static ConfirmHook& TheConfirmHook() {
    static ConfirmHook hook;
    return hook;
}

ConfirmHook SetConfirmHook(ConfirmHook hook) {
    ConfirmHook previous = std::move(TheConfirmHook());
    TheConfirmHook() = std::move(hook);
    return previous;
}

bool ConfirmWarning(const std::wstring& text) {
    if (TheConfirmHook()) return TheConfirmHook()(text);
    return MessageBoxW(GetActiveWindow(), text.c_str(), Application::Instance().Title().c_str(),
                       MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

ErrorHook SetErrorHook(ErrorHook hook) {
    ErrorHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowError(const std::wstring& message) {
    std::wstring text = WithFullStop(message);
    if (Hook()) {
        Hook()(text);
        return;
    }
    MessageBoxW(GetActiveWindow(), text.c_str(), Application::Instance().Title().c_str(),
                MB_OK | MB_ICONERROR);
}

std::wstring MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return std::wstring(resources::Message(resources::MessageId::OutOfMemory));
    } catch (const std::exception& e) {
        return Widen(e.what());
    } catch (...) {
        return std::wstring(resources::Message(resources::MessageId::UnknownError));
    }
}

void Guarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        ShowError(MessageOf(std::current_exception()));
    }
}

}  // namespace ui
