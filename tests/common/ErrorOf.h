// The message a piece of the program fails with, for the native and the Windows tests alike.
#pragma once
#include "core/ui/ErrorText.h"

#include <functional>
#include <string>

namespace testing_support {

// The message action throws, or "" when it does not fail.
inline std::wstring ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ui::Error& e) {
        return e.Message();
    }
    return L"";
}

}  // namespace testing_support
