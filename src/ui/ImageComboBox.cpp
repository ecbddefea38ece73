#include "ImageComboBox.h"

#include "Application.h"
#include "Error.h"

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
    count_ = static_cast<int>(items.size());
    index_ = -1;
    MakeWindow(bounds, font, L"", WS_GROUP, [this, bounds, font, items, pictures, itemHeight] {
        MakeWindows(bounds, font, items, pictures, itemHeight);
    });
}

void ImageComboBox::MakeWindows(Bounds bounds, const FontDesc& font, const std::vector<std::wstring>& items,
                                const std::vector<int>& pictures, int itemHeight) {
    images_.Reset(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, static_cast<int>(pictures.size()), 0));
    if (!images_) throw Error(L"Out of system resources");
    HINSTANCE inst = Application::Instance().InstanceHandle();
    for (int id : pictures) {
        UniqueBitmap bmp(static_cast<HBITMAP>(
            LoadImageW(inst, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (!bmp) throw Error(L"Resource not found");
        ImageList_AddMasked(images_.Get(), bmp.Get(), RGB(255, 255, 255));
    }
    // The list's room below the field: all the items and the list's border, no more. The inner
    // combo box keeps no whole-item height and draws its list one pixel short of the room.
    const int dropped = static_cast<int>(items.size()) * itemHeight + 2 * GetSystemMetrics(SM_CYBORDER) + 1;
    CreateWindowFor(WC_COMBOBOXEXW, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP | WS_VSCROLL, 0,
                    Bounds{bounds.left, bounds.top, bounds.width, bounds.height + dropped}, font);
    bounds_ = bounds;
    SendMessageW(hwnd_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.Get()));
    for (size_t i = 0; i < items.size(); ++i) {
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = static_cast<INT_PTR>(i);
        item.pszText = const_cast<wchar_t*>(items[i].c_str());
        item.iImage = item.iSelectedImage = static_cast<int>(i);
        SendMessageW(hwnd_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(ListHandle(), CB_SETITEMHEIGHT, 0, itemHeight);
    // A combo box takes the height it is given beyond its field as the dropped list's room;
    // with visual styles it counts that room in items instead.
    RECT field;
    GetWindowRect(ListHandle(), &field);
    SetWindowPos(ListHandle(), nullptr, 0, 0, field.right - field.left, field.bottom - field.top + dropped,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(ListHandle(), CB_SETMINVISIBLE, items.size(), 0);
    SetWindowSubclass(ListHandle(), &ListProc, 1, 0);
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index_), 0);
}

HWND ImageComboBox::ListHandle() const {
    return reinterpret_cast<HWND>(SendMessageW(Handle(), CBEM_GETCOMBOCONTROL, 0, 0));
}

int ImageComboBox::Count() const {
    if (!hwnd_) return count_;
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

int ImageComboBox::ItemIndex() const {
    if (!hwnd_) return index_;
    LRESULT i = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    return i == CB_ERR ? -1 : static_cast<int>(i);
}

void ImageComboBox::SetItemIndex(int index) {
    if (index == ItemIndex()) return;
    if (index < 0 || index >= Count()) index = -1;
    if (!hwnd_) {
        index_ = index;
        return;
    }
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace ui
