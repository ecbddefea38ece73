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

namespace {
// The open-file or save-file dialog over a filter "Description|patterns|...", starting at and
// giving back fileName.
bool RunFileDialog(HWND owner, const std::wstring& filterText, std::wstring& fileName, DWORD flags,
                   const wchar_t* defaultExtension, BOOL(WINAPI* run)(OPENFILENAMEW*)) {
    std::wstring filter = filterText;
    for (auto& ch : filter)
        if (ch == L'|') ch = L'\0';
    filter.push_back(L'\0');
    filter.push_back(L'\0');

    std::vector<wchar_t> buffer(32768, L'\0');
    fileName.copy(buffer.data(), buffer.size() - 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | flags;
    if (!run(&ofn)) return false;
    fileName = buffer.data();
    return true;
}
}  // namespace

bool OpenDialog::Execute(HWND owner) {
    return RunFileDialog(owner, Filter, FileName, HideReadOnly ? OFN_HIDEREADONLY : 0, nullptr, &GetOpenFileNameW);
}

bool SaveDialog::Execute(HWND owner) {
    return RunFileDialog(owner, Filter, FileName, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                         DefaultExt.empty() ? nullptr : DefaultExt.c_str(), &GetSaveFileNameW);
}

}  // namespace ui
