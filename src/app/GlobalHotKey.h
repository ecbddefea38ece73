// The global hotkey for Старт/Стоп.
#pragma once
#include "../ui/Win.h"

namespace app {

// A key combination registered system-wide for a window while the object holds it.
class GlobalHotKey {
public:
    explicit GlobalHotKey(HWND window) : window_(window) {}
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;
    ~GlobalHotKey() { Release(); }

    // Registers the hotkey box's value (0: none) in place of the one held. A combination that
    // cannot be registered leaves none held and throws the message for the user.
    void Set(int value);
    int Value() const { return value_; }
    void Release();
    static constexpr int kId = 1;

private:
    HWND window_;
    int value_ = 0;
};

}  // namespace app
