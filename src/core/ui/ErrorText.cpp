/*
 * Fills a resource pattern with a name to make the message an Error carries, and closes a message
 * with a full stop.
 */
#include "ErrorText.h"

namespace ui {

Error::Error(resources::MessageId id, std::wstring_view name)
    : message_(FormatMessageText(resources::Message(id), name)) {}

std::wstring WithFullStop(std::wstring message) {
    if (!message.empty() && message.back() > L'.') message.push_back(L'.');
    return message;
}

std::wstring FormatMessageText(std::wstring_view pattern, std::wstring_view arg) {
    std::wstring out;
    out.reserve(pattern.size() + arg.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L's') {
            out.append(arg);
            // Steps over the 's'. The copied arg is not scanned, so a "%s" within it stays as it
            // is.
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

}  // namespace ui
