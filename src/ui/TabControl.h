// Pages of a window over one another, each chosen by its tab: the tabs are a strip above the
// pages, and each control placed on a page shows only while its page is chosen. The form passes
// its keys to PageKey: Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PgDn and Ctrl+PgUp too) go to the next
// and the previous page, as in a property sheet, and the Alt+letter of a control on another page
// goes to that page, where the keyboard handling then finds the control.
#pragma once
#include "Controls.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

class TabControl : public Control {
public:
    using Control::Control;
    // The strip of tabs, one per page caption.
    void Create(Bounds bounds, std::vector<std::wstring> captions, const FontDesc& font);
    // The control lies on the page: it shows while the page is chosen.
    void Place(int page, Control& control);
    int Page() const { return page_; }
    int PageCount() const { return static_cast<int>(captions_.size()); }
    // Shows the page's controls and hides the others'; the keyboard focus, if it was on a control
    // of another page, goes to the first of this one.
    void SetPage(int page);
    // The next page (by 1) or the one before (-1), round.
    void Step(int by);
    // True for the page keys, once the page is changed; an Alt+letter changes the page and is
    // left to the keyboard handling (false).
    bool PageKey(const MSG& msg);
    // The page was changed by the user or by code.
    std::function<void()> OnChange;
    LRESULT Notify(NMHDR* nm) override;

protected:
    void Created() override;
    void PushState() override;

private:
    void ShowPage();
    std::vector<std::wstring> captions_;
    std::vector<std::pair<Control*, int>> placed_;
    int page_ = 0;
};

}  // namespace ui
