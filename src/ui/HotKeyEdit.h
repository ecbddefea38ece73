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

protected:
    void Created() override;
    void PushState() override;
    void PullState() const override;

private:
    mutable int value_ = 0;
};

}  // namespace ui
