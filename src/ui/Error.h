// Showing failures: the error box, and the guard that keeps exceptions out of Win32 callbacks.
#pragma once
#include "../core/ui/ErrorText.h"

#include <exception>
#include <functional>
#include <string>

namespace ui {

// Shows the error box (caption: the application title, error icon, OK) for a message,
// after the full-stop rule. Tests may take the message instead of a modal box.
void ShowError(const std::wstring& message);

using ErrorHook = std::function<void(const std::wstring& shownText)>;
// Returns the previous hook; an empty hook restores the real box.
ErrorHook SetErrorHook(ErrorHook hook);

// The text a failure shows: its message, or the words for running out of memory or an unknown
// failure.
std::wstring MessageOf(std::exception_ptr error);
// Asks the user to confirm something that needs a warning (caption: the application title,
// warning icon, OK and Cancel, Cancel the default); true for OK. Tests may answer instead.
bool ConfirmWarning(const std::wstring& text);
using ConfirmHook = std::function<bool(const std::wstring& text)>;
// Returns the previous hook; an empty hook restores the real box.
ConfirmHook SetConfirmHook(ConfirmHook hook);

// Runs an event handler; a failure is shown and the program goes on.
void Guarded(const std::function<void()>& handler) noexcept;

}  // namespace ui
