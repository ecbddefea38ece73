// The text position and text output windows on the real controls.
#include "ProgramFixture.h"

#include <dlgs.h>

#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"

namespace {

using namespace testing_support;

// Also checks that item i draws picture i, both normally and when selected. The picture test
// relies on this when it passes an item's index to PictureOf as the index in the image list.
std::wstring ItemText(ui::ImageComboBox& cb, int i) {
    wchar_t buf[128] = {};
    COMBOBOXEXITEMW item{};
    // CBEM_GETITEMW fills only the fields named in the mask, so the text and both picture indices
    // have to be asked for here.
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = i;
    item.pszText = buf;
    item.cchTextMax = 128;
    SendMessageW(cb.Handle(), CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, i);
    EXPECT_EQ(item.iSelectedImage, i);
    return buf;
}

// The black pixels of a list's picture, drawn on white.
std::vector<std::string> PictureOf(ui::ImageComboBox& cb, int i) {
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(cb.Handle(), CBEM_GETIMAGELIST, 0, 0));
    ui::WindowDC screen(nullptr, ui::DcArea::WholeWindow);
    ui::MemoryDC mem(screen.Get());
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose colours. The selection scope is declared after the bitmap and
    // so ends first: GDI does not delete a bitmap that is still selected into a DC.
    ui::UniqueBitmap bmp(CreateCompatibleBitmap(screen.Get(), 16, 16));
    ui::SelectObjectScope sel(mem.Get(), bmp.Get());
    // ILD_TRANSPARENT leaves the masked pixels as they were, so the background has to be painted
    // white before the picture is drawn.
    PatBlt(mem.Get(), 0, 0, 16, 16, WHITENESS);
    ImageList_Draw(images, i, mem.Get(), 0, 0, ILD_TRANSPARENT);
    std::vector<std::string> rows;
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) {
            COLORREF c = GetPixel(mem.Get(), x, y);
            // A pixel that is neither pure black nor pure white becomes '?', which Strokes never
            // produces, so a smoothed or tinted edge fails the comparison.
            row += c == RGB(0, 0, 0) ? 'k' : c == RGB(255, 255, 255) ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Seven strokes on every other row (or column) from 1 (or 2), from..to inclusive per stroke.
std::vector<std::string> Strokes(bool horizontal, std::function<std::pair<int, int>(bool shortOne)> span) {
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int n = 0; n < 7; ++n) {
        int line = horizontal ? 1 + 2 * n : 2 + 2 * n;
        // Strokes 0, 2, 4 and 6 are the short ones, 1, 3 and 5 the long ones.
        auto [from, to] = span(n % 2 == 0);
        // The same span runs along a row or down a column. With horizontal set, n = 1 and a span
        // of 2 to 11, row 3 gets 'k' in columns 2 to 11; otherwise column 4 gets it in rows 2 to
        // 11.
        for (int p = from; p <= to; ++p) (horizontal ? rows[line][p] : rows[p][line]) = 'k';
    }
    return rows;
}

class TextDialogs : public ProgramTest {};

TEST_F(TextDialogs, PositionWindowListsCaptionsPicturesAndDefaults) {
    TTextPositionForm& f = *Program().textPosition;
    const wchar_t* horizontal[] = {L"По левому краю", L"По центру", L"По правому краю", L"По ширине экрана"};
    const wchar_t* vertical[] = {L"По верхнему краю", L"По центру", L"По нижнему краю"};
    // The counts are asserted, not just expected, because the loops below read items by index up
    // to these numbers.
    ASSERT_EQ(f.HAlignCB.Count(), 4);
    ASSERT_EQ(f.VAlignCB.Count(), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemText(f.HAlignCB, i), horizontal[i]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ItemText(f.VAlignCB, i), vertical[i]);
    EXPECT_EQ(f.HAlignCB.ItemIndex(), 3);
    EXPECT_EQ(f.VAlignCB.ItemIndex(), 1);
    EXPECT_EQ(f.HorizontalLabel.Text(), L"Горизонтальное выравнивание текста:");
    EXPECT_EQ(f.VerticalLabel.Text(), L"Вертикальное выравнивание текста:");
    EXPECT_TRUE(GetWindowLongW(f.HAlignCB.ListHandle(), GWL_STYLE) & CBS_DROPDOWNLIST);
    // Index 0 asks for the height of a list row, not of the closed field. It equals the picture
    // height and is the 16 that the dropped-list test multiplies by.
    EXPECT_EQ(SendMessageW(f.HAlignCB.ListHandle(), CB_GETITEMHEIGHT, 0, 0), 16);
    RECT g = ClientBoundsOf(f.HAlignCB.Handle()), v = ClientBoundsOf(f.VAlignCB.Handle());
    EXPECT_EQ(g.left, 10);
    EXPECT_EQ(g.top, 30);
    EXPECT_EQ(g.right - g.left, 200);
    EXPECT_EQ(v.left, 10);
    EXPECT_EQ(v.top, 85);
    // The design bounds are the field's, not the window's room for the dropped list.
    EXPECT_EQ(f.HAlignCB.DesignBounds().height, 22);
    EXPECT_EQ(f.VAlignCB.DesignBounds().height, 22);
    EXPECT_EQ(GetNextDlgTabItem(f.Handle(), f.HAlignCB.Handle(), FALSE), f.VAlignCB.Handle());

    auto line = [](int first, int last) { return std::pair{first, last}; };
    // In item order. The left picture's strokes share column 2 and end at 7 or 11, the right one's
    // share column 13 and start at 8 or 4, the centred one's run 5 to 10 or 2 to 13, and the
    // full-width one ignores the short flag.
    const std::vector<std::string> hPictures[] = {
        Strokes(true, [&](bool s) { return line(2, s ? 7 : 11); }),
        Strokes(true, [&](bool s) { return s ? line(5, 10) : line(2, 13); }),
        Strokes(true, [&](bool s) { return line(s ? 8 : 4, 13); }),
        Strokes(true, [&](bool) { return line(2, 13); }),
    };
    // The same first three shapes turned onto columns: strokes hang from row 2, are centred, or
    // stand on row 13. There is no fourth picture because the vertical list has no full-width
    // item.
    const std::vector<std::string> vPictures[] = {
        Strokes(false, [&](bool s) { return line(2, s ? 7 : 11); }),
        Strokes(false, [&](bool s) { return s ? line(5, 10) : line(2, 13); }),
        Strokes(false, [&](bool s) { return line(s ? 8 : 4, 13); }),
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PictureOf(f.HAlignCB, i), hPictures[i]) << "horizontal " << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PictureOf(f.VAlignCB, i), vPictures[i]) << "vertical " << i;
}

TEST_F(TextDialogs, DroppedListsAreAsTallAsTheirItems) {
    TTextPositionForm& f = *Program().textPosition;
    f.Show();
    Pump();
    for (ui::ImageComboBox* cb : {&f.HAlignCB, &f.VAlignCB}) {
        SCOPED_TRACE(cb->Count());
        HWND combo = cb->ListHandle();
        COMBOBOXINFO info{};
        // GetComboBoxInfo fails unless the size is set first.
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        Pump();
        EXPECT_TRUE(IsWindowVisible(info.hwndList));
        RECT client;
        GetClientRect(info.hwndList, &client);
        // The client area leaves out the list's border, so the heights are exact: 4 * 16 = 64 for
        // the horizontal list and 3 * 16 = 48 for the vertical one.
        EXPECT_EQ(client.bottom, cb->Count() * 16) << "every item shows, and no more room than that";
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
        Pump();
    }
    f.Hide();
}

TEST_F(TextDialogs, SettingAnIndexOutsideTheListSelectsNothing) {
    ui::ImageComboBox& cb = Program().textPosition->HAlignCB;
    // The list has indices 0 to 3, so 4 is the first one past the end. The sets to 7, -1 and -5
    // each follow a valid selection; a set that was merely ignored would still read 0, 2 or 3 and
    // fail.
    const std::pair<int, int> cases[] = {{0, 0}, {7, -1}, {2, 2}, {-1, -1}, {4, -1}, {3, 3}, {-5, -1}};
    for (auto [set, reads] : cases) {
        cb.SetItemIndex(set);
        EXPECT_EQ(cb.ItemIndex(), reads) << set;
        if (reads == -1) {
            EXPECT_EQ(GetWindowTextLengthW(cb.Handle()), 0) << "the field shows empty";
        }
    }
}

TEST_F(TextDialogs, OutputWindowDefaultsAndLayout) {
    TTextSettingsForm& f = *Program().textSettings;
    EXPECT_TRUE(f.IsBackGroundCheck.Checked());
    EXPECT_EQ(f.ColorShape.BrushColor(), 0x00FFFFFFu);
    EXPECT_FALSE(f.TextFileCheck.Checked());
    EXPECT_EQ(f.TextFileEdit.Text(), L"");
    EXPECT_TRUE(GetWindowLongW(f.TextFileEdit.Handle(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(f.IsBackGroundCheck.Text(), L"Выводить текст на фоне");
    EXPECT_EQ(f.TextFileCheck.Text(), L"Брать текст из файла");
    EXPECT_EQ(f.SelectColorButton.Text(), L"Выбрать цвет фона");
    EXPECT_EQ(f.OpenDialog.Filter, L"Текстовый файл (*.txt)|*.txt|Все файлы (*.*)|*.*");
    ExpectLayout({
        {&f.IsBackGroundCheck, {18, 15, 183, 17}},  {&f.ColorShape, {18, 40, 26, 26}},
        {&f.SelectColorButton, {48, 40, 155, 26}},  {&f.TextFileCheck, {18, 90, 194, 17}},
        {&f.TextFileEdit, {18, 115, 165, 21}},     {&f.SelectTextFileButton, {188, 114, 23, 22}},
        {&f.BackgroundGroup, {8, 5, 210, 70}},      {&f.TextFileGroup, {8, 80, 210, 65}},
    });
    // Keyboard order: the two boxes, the button, the file field; the picture button takes none.
    HWND order[] = {f.IsBackGroundCheck.Handle(), f.SelectColorButton.Handle(), f.TextFileCheck.Handle(),
                    f.TextFileEdit.Handle()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetNextDlgTabItem(f.Handle(), order[i], FALSE), order[(i + 1) % 4]) << i;
}

TEST_F(TextDialogs, TheSwatchShowsItsColourInsideABlackOutline) {
    TTextSettingsForm& f = *Program().textSettings;
    f.Show();
    // One plain colour and one system colour, which carries a flag and an index and has to be
    // resolved by ColorToRGB before it can be compared with a pixel.
    for (ui::Color c : {ui::Color{0x00123456}, ui::Color{ui::kSystemColorFlag | COLOR_HIGHLIGHT}}) {
        f.ColorShape.SetBrushColor(c);
        // Forces the pending paint now, since the pixels are read straight from the window.
        UpdateWindow(f.ColorShape.Handle());
        Pump();
        ui::WindowDC dc(f.ColorShape.Handle());
        EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc.Get(), 25, 25), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc.Get(), 13, 13), ui::ColorToRGB(c));
        // The swatch is 26 pixels square, so (1, 24) lies just inside the bottom left corner;
        // finding the fill there shows the outline is one pixel thick.
        EXPECT_EQ(GetPixel(dc.Get(), 1, 24), ui::ColorToRGB(c));
    }
    f.Hide();
}

// Stands in for the system's colour picker: records how it was opened, answers as told.
struct PickerScript : ui::ColorDialogCalls {
    std::vector<CHOOSECOLORW> opened;
    // Copied by value because the structures in opened hold only a pointer to the caller's array,
    // whose contents change later.
    std::vector<std::array<COLORREF, 16>> customSeen;
    bool ok = true;
    COLORREF pick = 0;
    COLORREF custom0 = 0;
    BOOL Choose(CHOOSECOLORW& cc) override {
        // Recorded before rgbResult is overwritten below, so the copy keeps the colour the picker
        // was opened with.
        opened.push_back(cc);
        std::array<COLORREF, 16> seen;
        std::copy(cc.lpCustColors, cc.lpCustColors + 16, seen.begin());
        customSeen.push_back(seen);
        // Written even when the answer is Cancel, so that the test can see whether the caller
        // drops custom colours from a cancelled picker.
        cc.lpCustColors[0] = custom0;
        if (!ok) return FALSE;
        cc.rgbResult = pick;
        return TRUE;
    }
};

TEST_F(TextDialogs, ColourPickerOpensAtTheLastPickAndKeepsCustomColoursOnlyOnOk) {
    PickerScript s;
    ui::ScopedCalls<ui::ColorDialogCalls> picker(s);
    TTextSettingsForm& f = *Program().textSettings;
    f.ColorShape.SetBrushColor(ui::kSystemColorFlag | COLOR_HIGHLIGHT);  // not where it opens
    struct Step { bool ok; COLORREF pick, custom0; COLORREF opensAt, customBefore; ui::Color swatchAfter; };
    // The first Cancel leaves no trace: step two still opens at 0 with white as the first custom
    // colour. Its OK keeps both values, so step three opens at (10, 20, 30) with (7, 7, 7). That
    // step's (8, 8, 8) is cancelled, and step four sees (7, 7, 7) again.
    const Step steps[] = {
        {false, RGB(1, 2, 3), RGB(9, 9, 9), 0, RGB(255, 255, 255), ui::kSystemColorFlag | COLOR_HIGHLIGHT},
        {true, RGB(10, 20, 30), RGB(7, 7, 7), 0, RGB(255, 255, 255), RGB(10, 20, 30)},
        {false, RGB(4, 5, 6), RGB(8, 8, 8), RGB(10, 20, 30), RGB(7, 7, 7), RGB(10, 20, 30)},
        {true, RGB(40, 50, 60), RGB(7, 7, 7), RGB(10, 20, 30), RGB(7, 7, 7), RGB(40, 50, 60)},
    };
    for (const auto& step : steps) {
        s.ok = step.ok;
        s.pick = step.pick;
        s.custom0 = step.custom0;
        f.SelectColorButton.OnClick();
        const CHOOSECOLORW& cc = s.opened.back();
        EXPECT_EQ(cc.rgbResult, step.opensAt);
        EXPECT_EQ(s.customSeen.back()[0], step.customBefore);
        EXPECT_TRUE(cc.Flags & CC_RGBINIT);
        EXPECT_FALSE(cc.Flags & (CC_FULLOPEN | CC_PREVENTFULLOPEN)) << "basic form, custom part available";
        EXPECT_EQ(cc.hwndOwner, f.Handle());
        EXPECT_EQ(f.ColorShape.BrushColor(), step.swatchAfter);
    }
}

TEST_F(TextDialogs, TheRealColourPickerOpensAndCancelChangesNothing) {
    TTextSettingsForm& f = *Program().textSettings;
    f.ColorShape.SetBrushColor(RGB(1, 2, 3));
    bool seen = false;
    WhileModal([&] { f.SelectColorButton.OnClick(); },
               [&] {
                   auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   // Without this flag the test would also pass if no picker had opened, since the
                   // colour would be unchanged then as well.
                   seen = true;
                   // Posted, not sent, so this callback returns before the dialog begins to close.
                   PostMessageW(dialogs.front(), WM_COMMAND, IDCANCEL, 0);
                   return true;
               });
    EXPECT_TRUE(seen);
    EXPECT_EQ(f.ColorShape.BrushColor(), RGB(1, 2, 3));
}

TEST_F(TextDialogs, ChoosingATextFileFillsThePathTicksTheFileOptionAndOpensInItsFolder) {
    TTextSettingsForm& f = *Program().textSettings;
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring name = std::wstring(dir) + L"not-there-" + std::to_wstring(GetTickCount()) + L".txt";
    std::wstring filterShown;
    LRESULT filters = 0;
    bool readOnlyShown = true;
    for (bool checked : {false, true}) {
        f.TextFileCheck.SetChecked(checked);
        WhileModal([&] { f.SelectTextFileButton.Click(); },
                   [&] {
                       auto dialogs = ThreadDialogs();
                       if (dialogs.empty()) return false;
                       HWND dlg = dialogs.front();
                       filterShown = WindowText(GetDlgItem(dlg, cmb1));
                       filters = SendMessageW(GetDlgItem(dlg, cmb1), CB_GETCOUNT, 0, 0);
                       HWND ro = GetDlgItem(dlg, chx1);
                       readOnlyShown = ro && IsWindowVisible(ro);
                       SendMessageW(dlg, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
                       SetDlgItemTextW(dlg, edt1, name.c_str());
                       PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                       return true;
                   });
        EXPECT_EQ(f.TextFileEdit.Text(), name);
        EXPECT_TRUE(f.TextFileCheck.Checked()) << "a file chosen is a file to read";
    }
    EXPECT_EQ(filterShown, L"Текстовый файл (*.txt)");
    EXPECT_EQ(filters, 2) << "and all files";
    EXPECT_FALSE(readOnlyShown);
    // Cancel changes nothing; the chooser opens in the folder of the file in use.
    std::wstring folderShown;
    WhileModal([&] { f.SelectTextFileButton.Click(); },
               [&] {
                   auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   wchar_t folder[MAX_PATH] = {};
                   SendMessageW(dialogs.front(), CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
                   folderShown = folder;
                   PostMessageW(dialogs.front(), WM_COMMAND, IDCANCEL, 0);
                   return true;
               });
    EXPECT_EQ(f.TextFileEdit.Text(), name);
    std::wstring want = dir;
    want.pop_back();  // no trailing backslash
    EXPECT_EQ(_wcsicmp(folderShown.c_str(), want.c_str()), 0) << testing::PrintToString(folderShown);
}

}  // namespace
