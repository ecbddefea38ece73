#include "ImageComboBox.h"

#include "Application.h"
#include "Error.h"
#include "Form.h"
#include "Glyphs.h"
#include "Screen.h"

namespace ui {

namespace {
// Some combo box implementations swallow every system key, Alt+F4 included; the window must
// still close from the keyboard while the list has the focus.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    if (msg == WM_SYSKEYDOWN && wp == VK_F4) {
        PostMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &ListProc, id);
    return DefSubclassProc(hwnd, msg, wp, lp);
}
}  // namespace

void ImageComboBox::Create(Bounds bounds, const FontDesc& font, const std::vector<std::wstring>& items,
                           const std::vector<int>& pictures, int itemHeight) {
    items_ = items;
    pictures_ = pictures;
    itemHeight_ = itemHeight;
    index_ = -1;
    Build({.windowClass = WC_COMBOBOXEXW,
           .style = CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP | WS_VSCROLL,
           .bounds = bounds,
           .font = font});
}

// The list's room below the field: all the items and the list's border, no more. The inner
// combo box keeps no whole-item height and draws its list one pixel short of the room.
int ImageComboBox::DroppedHeight() const {
    return static_cast<int>(items_.size()) * form_.Scale(itemHeight_) + 2 * SystemMetricAt(SM_CYBORDER, form_.Dpi()) + 1;
}

// A combo box's window takes the height it is given beyond its field as the dropped list's room.
Bounds ImageComboBox::WindowBounds() const {
    Bounds b = form_.Scale(DesignBounds());
    b.height += DroppedHeight();
    return b;
}

void ImageComboBox::MakeImages() {
    const int side = form_.Scale(16);
    UniqueImageList images(ImageList_Create(side, side, ILC_COLOR24 | ILC_MASK, static_cast<int>(pictures_.size()), 0));
    if (!images) throw Error(resources::MessageId::OutOfSystemResources);
    for (int id : pictures_) {
        UniqueBitmap bmp = LoadGlyph(id, form_.Dpi(), RGB(255, 255, 255));
        ImageList_AddMasked(images.Get(), bmp.Get(), RGB(255, 255, 255));
    }
    SendMessageW(hwnd_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.Get()));
    images_ = std::move(images);  // the list shown until now goes only now
}

void ImageComboBox::FitList() {
    HWND list = ListHandle();
    SendMessageW(list, CB_SETITEMHEIGHT, 0, form_.Scale(itemHeight_));
    // With visual styles the inner box counts that room in items instead: give it the room too.
    RECT field;
    GetWindowRect(list, &field);
    SetWindowPos(list, nullptr, 0, 0, field.right - field.left, field.bottom - field.top + DroppedHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(list, CB_SETMINVISIBLE, items_.size(), 0);
}

void ImageComboBox::Created() {
    MakeImages();
    for (size_t i = 0; i < items_.size(); ++i) {
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = static_cast<INT_PTR>(i);
        item.pszText = const_cast<wchar_t*>(items_[i].c_str());
        item.iImage = item.iSelectedImage = static_cast<int>(i);
        SendMessageW(hwnd_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    FitList();
    SetWindowSubclass(ListHandle(), &ListProc, 1, 0);
}

void ImageComboBox::Rescaled() {
    MakeImages();
    FitList();
}

void ImageComboBox::PushState() { SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index_), 0); }

void ImageComboBox::PullState() const {
    LRESULT i = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    index_ = i == CB_ERR ? -1 : static_cast<int>(i);
}

HWND ImageComboBox::ListHandle() {
    return reinterpret_cast<HWND>(SendMessageW(Handle(), CBEM_GETCOMBOCONTROL, 0, 0));
}

int ImageComboBox::Count() const { return static_cast<int>(items_.size()); }

int ImageComboBox::ItemIndex() const {
    Current();
    return index_;
}

void ImageComboBox::SetItemIndex(int index) {
    if (index == ItemIndex()) return;
    if (index < 0 || index >= Count()) index = -1;
    index_ = index;
    Apply();
}

}  // namespace ui
