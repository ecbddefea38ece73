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
    HWND ListHandle() const;  // the inner combo box

private:
    void MakeWindows(Bounds bounds, const FontDesc& font, const std::vector<std::wstring>& items,
                     const std::vector<int>& pictures, int itemHeight);
    UniqueImageList images_;
    int count_ = 0;    // while there is no window
    int index_ = -1;
};

}  // namespace ui
