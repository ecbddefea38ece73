#include "CommonDialogs.h"

#include "Controls.h"

#include <vector>

namespace ui {

bool FontDialog::Execute(HWND owner) {
    LOGFONTW lf = ToLogFont(Font);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    COLORREF initialColor = ColorToRGB(Font.color);
    cf.rgbColors = initialColor;
    if (!ChooseFontW(&cf)) return false;

    FontDesc chosen = Font;
    std::wstring face = lf.lfFaceName;
    if (face != Font.name) chosen.charset = lf.lfCharSet;
    chosen.name = face;
    chosen.height = lf.lfHeight;
    chosen.style = static_cast<std::uint8_t>((lf.lfWeight > FW_NORMAL ? fsBold : 0) |
                                             (lf.lfItalic ? fsItalic : 0) |
                                             (lf.lfUnderline ? fsUnderline : 0) |
                                             (lf.lfStrikeOut ? fsStrikeOut : 0));
    // A system colour stays a system colour unless the user picked another colour.
    if (cf.rgbColors != initialColor) chosen.color = cf.rgbColors & 0x00FFFFFFu;
    Font = chosen;
    return true;
}

bool OpenDialog::Execute(HWND owner) {
    std::wstring filter = Filter;
    for (auto& ch : filter)
        if (ch == L'|') ch = L'\0';
    filter.push_back(L'\0');
    filter.push_back(L'\0');

    std::vector<wchar_t> buffer(32768, L'\0');
    FileName.copy(buffer.data(), buffer.size() - 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    if (!InitialFolder.empty()) ofn.lpstrInitialDir = InitialFolder.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | (HideReadOnly ? OFN_HIDEREADONLY : 0);
    if (!GetOpenFileNameW(&ofn)) return false;
    FileName = buffer.data();
    return true;
}

void OpenDialog::StartAt(const std::wstring& path, bool folderExists) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos || !folderExists) {
        InitialFolder.clear();
        FileName.clear();
        return;
    }
    InitialFolder = path.substr(0, slash);
    FileName = path.substr(slash + 1);
}

std::wstring OpenDialog::FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace ui
