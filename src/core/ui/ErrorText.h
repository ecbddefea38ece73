// Portable pieces of error reporting: the failure type every part of the program throws,
// and the rule for the text the error box shows.
#pragma once
#include "../resources/Texts.h"

#include <exception>
#include <string>

namespace ui {

// A failure whose message is shown to the user as it stands (plus the full-stop rule).
class Error : public std::exception {
public:
    explicit Error(std::wstring message) : message_(std::move(message)) {}
    explicit Error(resources::MessageId id) : message_(resources::Message(id)) {}
    // A message with "%s": each becomes name.
    Error(resources::MessageId id, std::wstring_view name);
    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return "ui::Error"; }

private:
    std::wstring message_;
};

// The error box ends a message with a full stop when its last character sorts after '.',
// so texts ending in '.', '\'', ')' ... keep their own ending.
std::wstring WithFullStop(std::wstring message);

// Formats like the framework's messages: every "%s" in pattern becomes arg.
std::wstring FormatMessageText(std::wstring_view pattern, std::wstring_view arg);

}  // namespace ui
