#include "Error.h"

#include "Application.h"
#include "Win.h"

#include <new>

namespace ui {

namespace {
// Maps each byte to the code unit of the same value: 0xE9 becomes U+00E9, where a signed char
// without the cast would give 0xFFE9. Null gives an empty string.
std::wstring Widen(const char* text) {
    std::wstring out;
    for (; text && *text; ++text) out.push_back(static_cast<unsigned char>(*text));
    return out;
}
}  // namespace

void SystemMessageBoxCalls::ShowError(const std::wstring& text) {
    MessageBoxW(GetActiveWindow(), text.c_str(), Application::Instance().Title().c_str(),
                MB_OK | MB_ICONERROR);
}

bool SystemMessageBoxCalls::Confirm(const std::wstring& text) {
    return MessageBoxW(GetActiveWindow(), text.c_str(), Application::Instance().Title().c_str(),
                       MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

MessageBoxCalls& MessageBoxCalls::System() {
    static SystemMessageBoxCalls calls;
    return calls;
}

bool ConfirmWarning(const std::wstring& text, MessageBoxCalls& boxes) { return boxes.Confirm(text); }

void ShowError(const std::wstring& message, MessageBoxCalls& boxes) { boxes.ShowError(WithFullStop(message)); }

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
