// Showing failures: the error box, and the guard that keeps exceptions out of Win32 callbacks.
#pragma once
#include "../core/ui/ErrorText.h"
#include "../core/ui/SystemCalls.h"

#include <exception>
#include <functional>
#include <string>

namespace ui {

// The two boxes the program shows the user (see SystemCalls.h); tests take the message or give
// the answer instead of a modal box.
class MessageBoxCalls {
public:
    virtual ~MessageBoxCalls() = default;
    // The error box: caption the application title, error icon, OK.
    virtual void ShowError(const std::wstring& text) = 0;
    // The warning box: caption the application title, warning icon, OK and Cancel, Cancel the
    // default; true for OK.
    virtual bool Confirm(const std::wstring& text) = 0;
    static MessageBoxCalls& System();
};
class SystemMessageBoxCalls : public MessageBoxCalls {
public:
    void ShowError(const std::wstring& text) override;
    bool Confirm(const std::wstring& text) override;
};

// Shows the error box for a message, after the full-stop rule.
void ShowError(const std::wstring& message, MessageBoxCalls& boxes = SystemCalls<MessageBoxCalls>::InForce());

// The text a failure shows: its message, or the words for running out of memory or an unknown
// failure.
std::wstring MessageOf(std::exception_ptr error);
// Asks the user to confirm something that needs a warning; true for OK.
bool ConfirmWarning(const std::wstring& text, MessageBoxCalls& boxes = SystemCalls<MessageBoxCalls>::InForce());

// Runs an event handler; a failure is shown and the program goes on.
void Guarded(const std::function<void()>& handler) noexcept;

}  // namespace ui
