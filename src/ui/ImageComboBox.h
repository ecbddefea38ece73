// A drop-down list with a picture beside each item, in the list and in the selection field.
#pragma once
#include "Controls.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace ui {

class ImageComboBox : public Control {
public:
    using Control::Control;
    // pictures: bitmap resources, white shows through; item i shows picture i.
    void Create(Bounds bounds, const FontDesc& font, const std::vector<std::wstring>& items,
                const std::vector<int>& pictures, int itemHeight);
    int Count() const;
    // -1 when nothing is selected.
    int ItemIndex() const;
    // Nothing happens when the index is already the current one; an index outside the items
    // (-1 included) selects nothing and is not corrected.
    void SetItemIndex(int index);
    HWND ListHandle();  // the inner combo box

protected:
    Bounds WindowBounds() const override;
    void Created() override;
    void Rescaled() override;
    void PushState() override;
    void PullState() const override;

private:
    int DroppedHeight() const;
    // The pictures at the form's pixels per inch, and the list's items and room to match.
    void MakeImages();
    void FitList();
    UniqueImageList images_;
    std::vector<std::wstring> items_;
    std::vector<int> pictures_;
    int itemHeight_ = 0;
    mutable int index_ = -1;
};

}  // namespace ui
