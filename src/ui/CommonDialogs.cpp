#include "CommonDialogs.h"

#include "Controls.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ui {

namespace {
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Whether the system lists a family of this name, as the font dialog lists its faces.
bool FamilyListed(HDC dc, const std::wstring& face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    face.copy(query.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, &NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}
}  // namespace

std::wstring FaceShownFor(const LOGFONTW& font) {
    const std::wstring asked = font.lfFaceName;
    MemoryDC dc(nullptr);
    if (!dc || FamilyListed(dc.Get(), asked)) return asked;
    // A face the system does not have (Arial where another font stands in for it) is in none
    // of the dialog's lists, and the dialog would open on its first face and size: it is shown
    // the face that the frame is really drawn with.
    UniqueFont made(CreateFontIndirectW(&font));
    if (!made) return asked;
    SelectObjectScope select(dc.Get(), made.Get());
    wchar_t drawn[LF_FACESIZE] = {};
    if (!GetTextFaceW(dc.Get(), LF_FACESIZE, drawn) || !FamilyListed(dc.Get(), drawn)) return asked;
    return drawn;
}

bool FontDialog::Execute(HWND owner) {
    LOGFONTW lf = ToLogFont(Font);
    const std::wstring shown = FaceShownFor(lf);
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
    shown.copy(lf.lfFaceName, LF_FACESIZE - 1);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    COLORREF initialColor = ColorToRGB(Font.color);
    cf.rgbColors = initialColor;
    if (!ChooseFontW(&cf)) return false;

    FontDesc chosen = Font;
    // The face the dialog was shown for the frame's own counts as that one.
    std::wstring face = lf.lfFaceName;
    if (face == shown) face = Font.name;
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
// giving back fileName (in initialFolder when the name names none and the folder is given).
bool RunFileDialog(HWND owner, const std::wstring& filterText, std::wstring& fileName,
                   const std::wstring& initialFolder, DWORD flags, const wchar_t* defaultExtension,
                   BOOL(WINAPI* run)(OPENFILENAMEW*)) {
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
    if (!initialFolder.empty()) ofn.lpstrInitialDir = initialFolder.c_str();
    ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | flags;
    if (!run(&ofn)) return false;
    fileName = buffer.data();
    return true;
}
}  // namespace

bool OpenDialog::Execute(HWND owner) {
    return RunFileDialog(owner, Filter, FileName, InitialFolder, HideReadOnly ? OFN_HIDEREADONLY : 0, nullptr,
                         &GetOpenFileNameW);
}

bool SaveDialog::Execute(HWND owner) {
    return RunFileDialog(owner, Filter, FileName, {}, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                         DefaultExt.empty() ? nullptr : DefaultExt.c_str(), &GetSaveFileNameW);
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
