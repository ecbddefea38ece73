// The system's hotkey box: the user presses a key combination and the box shows and holds it.
#pragma once
#include "Controls.h"

namespace ui {

class HotKeyEdit : public Control {
public:
    using Control::Control;
    // A plain key or one with Shift alone would swallow the user's typing everywhere once it is
    // registered system-wide: the box adds Ctrl+Alt to such a combination.
    void Create(Bounds bounds, const FontDesc& font);
    // The key's virtual-key code in the low byte, its modifier flags in the next; 0 for none.
    int Value() const;
    void SetValue(int value);

private:
    int value_ = 0;  // while there is no window
};

}  // namespace ui
