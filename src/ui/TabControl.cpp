#include "TabControl.h"

#include "Form.h"

namespace ui {

void TabControl::Create(Bounds bounds, std::vector<std::wstring> captions, const FontDesc& font) {
    captions_ = std::move(captions);
    Build({.windowClass = WC_TABCONTROLW,
           .commonControls = ICC_TAB_CLASSES,
           .style = WS_TABSTOP | TCS_FOCUSONBUTTONDOWN,
           .bounds = bounds,
           .font = font});
}

void TabControl::Place(int page, Control& control) {
    placed_.emplace_back(&control, page);
    control.SetVisible(page == page_);
}

void TabControl::Created() {
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = captions_[i].data();
        SendMessageW(hwnd_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

void TabControl::PushState() { SendMessageW(hwnd_, TCM_SETCURSEL, page_, 0); }

void TabControl::SetPage(int page) {
    if (page < 0 || page >= PageCount() || page == page_) return;
    page_ = page;
    Apply();
    ShowPage();
}

void TabControl::Step(int by) {
    const int count = PageCount();
    if (count > 0) SetPage(((page_ + by) % count + count) % count);
}

namespace {
// The letter after the caption's "&" ("&&" is a plain "&"), lower case; 0 for none.
wchar_t AccessKeyOf(const std::wstring& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] == L'&') {
            ++i;
            continue;
        }
        wchar_t key = caption[i + 1];
        CharLowerBuffW(&key, 1);
        return key;
    }
    return 0;
}
}  // namespace

bool TabControl::PageKey(const MSG& msg) {
    if (msg.message == WM_SYSCHAR) {
        wchar_t key = static_cast<wchar_t>(msg.wParam);
        CharLowerBuffW(&key, 1);
        for (auto& [control, page] : placed_) {
            if (page == page_ || AccessKeyOf(control->Text()) != key) continue;
            SetPage(page);
            break;
        }
        return false;
    }
    if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (msg.wParam == VK_TAB) Step(shift ? -1 : 1);
    else if (msg.wParam == VK_NEXT && !shift) Step(1);
    else if (msg.wParam == VK_PRIOR && !shift) Step(-1);
    else return false;
    return true;
}

void TabControl::ShowPage() {
    HWND focus = GetFocus();
    Control* leaving = nullptr;
    // The new page's controls show before the old page's go, so the focus has where to go.
    for (auto& [control, page] : placed_)
        if (page == page_) control->SetVisible(true);
    for (auto& [control, page] : placed_) {
        if (page == page_) continue;
        if (focus && control->Window() == focus) leaving = control;
        control->SetVisible(false);
    }
    if (leaving && hwnd_) {
        // The first control of the page in the keyboard order, after the strip, which is last.
        if (HWND first = GetNextDlgTabItem(form_.Handle(), hwnd_, FALSE)) ::SetFocus(first);
    }
    if (OnChange) OnChange();
}

LRESULT TabControl::Notify(NMHDR* nm) {
    if (nm->code == TCN_SELCHANGE) {
        const int chosen = static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
        if (chosen >= 0 && chosen != page_) {
            page_ = chosen;
            ShowPage();
        }
    }
    return 0;
}

}  // namespace ui
