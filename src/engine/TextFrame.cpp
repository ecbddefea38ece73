// The text frame: the chosen font, the text or the file's next line, placed by the text
// position window, on the background of the text output window.
#include "../app/Main.h"
#include "../dialogs/TextPositionDlg.h"
#include "../dialogs/TextSettingsDlg.h"
#include "../ui/AnsiText.h"
#include "Flashing.h"

#include <cstdlib>

namespace engine {

namespace {
// The frame font at a cell height: face, weight and styles as chosen, the surface's default
// character set and pitch.
LOGFONTW FrameFont(const ui::FontDesc& chosen, int cellHeight) {
    ui::FontDesc desc = chosen;
    desc.height = cellHeight;
    desc.charset = ui::kDefaultCharset;
    return ui::ToLogFont(desc);
}
}  // namespace

void DrawTextFrame() {
    TMainForm& main = *MainForm;
    ScreenSurface& canvas = *ScreenCanvas;
    const ui::FontDesc chosen = main.FontDialog.Font;
    // The height is taken afresh every frame; a fitted height is not kept.
    LOGFONTW lf = FrameFont(chosen, std::abs(chosen.height));
    canvas.SetFont(lf);

    std::wstring text = main.FrameTextEdit.Text();
    if (TextFromFile) {
        std::string line = FrameTextFile.ReadLine();
        if (FrameTextFile.AtEnd()) FrameTextFile.Rewind();
        text = ui::FromAnsi(line);  // the bytes as the ANSI code page draws them
    }
    if (text.empty()) text = L" ";

    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int g = TextPositionForm->GAlignCB.ItemIndex();
    SIZE size = canvas.Measure(text);
    if (g == 3) {
        FitResult fit = FitHeight(lf.lfHeight, screenW, [&](int h) {
            canvas.SetFont(FrameFont(chosen, h));
            SIZE s = canvas.Measure(text);
            return TextSize{s.cx, s.cy};
        });
        canvas.SetFont(FrameFont(chosen, fit.height));
        size = {fit.size.width, fit.size.height};
    }
    const int x = HorizontalX(g, screenW, size.cx);
    const int y = VerticalY(TextPositionForm->VAlignCB.ItemIndex(), screenH, size.cy);

    HDC dc = canvas.Handle();
    SetTextColor(dc, ui::ColorToRGB(chosen.color));
    SetBkColor(dc, ui::ColorToRGB(TextSettingsForm->ColorShape.BrushColor()));
    SetBkMode(dc, TextSettingsForm->IsBackGroundCheck.Checked() ? OPAQUE : TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace engine
