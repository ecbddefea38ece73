// The picture position window, the picture output window and the folder chooser, on the real
// controls and the real shell namespace.
#include "ProgramFixture.h"

#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/SelectFolder.h"

#include <shlobj.h>

namespace {

using namespace testing_support;

// Puts the real pointer on a screen point, as the user's hand would.
void MovePointer(POINT screen) {
    // The structure starts zeroed, so the fields left unset, such as the time stamp and wheel
    // data, hold nothing stray when SendInput reads them.
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute mouse input runs from 0 to 65535 across the primary screen, whatever its
    // resolution. Dividing by the width less one puts the last pixel exactly on 65535: on a 1280
    // pixel wide screen x = 1279 gives 65535 and x = 640 gives 32793. MulDiv keeps a 64-bit
    // product and rounds to the nearest value.
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
}

// Clicks with the right button through the system's input queue. The button events carry no
// position and land wherever the pointer is, so the move has to come first. Press and release go
// in one SendInput call, which keeps other input from coming between them.
void RightClickAt(POINT screen) {
    MovePointer(screen);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, in, sizeof(INPUT));
}

// Pumps messages until done() holds, giving up after a bounded number of rounds.
bool PumpUntil(const std::function<bool()>& done) {
    // The sleeps alone make 300 rounds last about three seconds, which is the least time a false
    // result takes. Messages are pumped before each test of done(), so a change that is still
    // queued is seen in the same round.
    for (int round = 0; round < 300; ++round) {
        Pump();
        if (done()) return true;
        Sleep(10);
    }
    return false;
}

class PictPosition : public ProgramTest {};

TEST_F(PictPosition, LayoutAndDefaults) {
    TPictPositionForm& f = *Program().pictPosition;
    EXPECT_EQ(WindowText(f.Handle()), L"Позиция и размер изображения");
    RECT rc = f.BoundsRect();
    EXPECT_EQ(rc.right - rc.left, 360);
    EXPECT_EQ(rc.bottom - rc.top, 160);
    // The tests rely on this order: index 0 is cell 1 and index 8 is cell 9, row by row from the
    // top left.
    auto cells = f.Cells();
    std::vector<Placement> layout = {
        {&f.CellGroup, {10, 5, 150, 115}},
        {&f.SizeGroup, {170, 5, 170, 115}},
        {&f.OwnSizeRB, {180, 35, 89, 17}},
        {&f.FitToScreenRB, {180, 75, 151, 17}},
    };
    for (int i = 0; i < 9; ++i) {
        // The leading 10 and 5 are the group box's own left and top, as the cells are given in the
        // same coordinates as the group. For i = 4 the column is 1 and the row is 1, so the cell
        // stands at 10 + 60 = 70, 5 + 20 + 30 = 55.
        layout.push_back({cells[i], {10 + 30 * (1 + i % 3), 5 + 20 + 30 * (i / 3), 26, 26}});
        EXPECT_EQ(cells[i]->Flat(), i == 4) << "cell " << i + 1;
    }
    ExpectLayout(layout);
    EXPECT_EQ(f.CellGroup.Text(), L"Позиция изображения");
    EXPECT_EQ(f.SizeGroup.Text(), L"Размер изображения");
    EXPECT_EQ(f.OwnSizeRB.Text(), L"Исходный");
    EXPECT_EQ(f.FitToScreenRB.Text(), L"По размеру экрана");
    EXPECT_FALSE(f.OwnSizeRB.Checked());
    EXPECT_TRUE(f.FitToScreenRB.Checked());
    // FlatCells() must tell the same story as the nine Flat() calls above: only the fifth mark is
    // set.
    EXPECT_EQ(f.FlatCells(), (dialogs::CellMarks{false, false, false, false, true, false, false, false, false}));
}

TEST_F(PictPosition, AClickMakesOnlyThatCellFlat) {
    TPictPositionForm& f = *Program().pictPosition;
    auto cells = f.Cells();
    // Picking 3 twice running checks that a second click on the selected cell leaves it flat
    // rather than toggling it. The last pick, 5, is the cell that is flat by default.
    for (int pick : {3, 3, 7, 1, 9, 5}) {
        cells[pick - 1]->Click();
        for (int i = 0; i < 9; ++i) EXPECT_EQ(cells[i]->Flat(), i == pick - 1) << "picked " << pick;
    }
}

// The outermost ring of a cell's pixels, where a button frame is drawn.
std::vector<COLORREF> Rim(ui::Control& cell) {
    // Any pending paint is carried out now; otherwise GetPixel could read the look the cell had
    // before its last change.
    UpdateWindow(cell.Handle());
    ui::WindowDC dc(cell.Handle());
    RECT rc;
    GetClientRect(cell.Handle(), &rc);
    // Colours are gathered in a fixed order, so two cells of equal size can be compared with ==. A
    // 26 x 26 cell gives 104 entries, with each corner counted twice, which does no harm because
    // both sides of a comparison count it alike.
    std::vector<COLORREF> rim;
    for (int x = 0; x < rc.right; ++x) {
        rim.push_back(GetPixel(dc.Get(), x, 0));
        rim.push_back(GetPixel(dc.Get(), x, rc.bottom - 1));
    }
    for (int y = 0; y < rc.bottom; ++y) {
        rim.push_back(GetPixel(dc.Get(), 0, y));
        rim.push_back(GetPixel(dc.Get(), rc.right - 1, y));
    }
    return rim;
}

TEST_F(PictPosition, TheSelectedCellShowsAFrameWhileThePointerIsOverIt) {
    TPictPositionForm& f = *Program().pictPosition;
    f.Show();
    Pump();
    ui::SpeedButton& selected = f.CellButton5;
    ui::SpeedButton& other = f.CellButton1;
    // A rim without a frame: as many entries as Rim() returns for a cell, each in the button face
    // colour.
    const std::vector<COLORREF> bare(Rim(selected).size(), GetSysColor(COLOR_BTNFACE));
    auto centreOf = [](ui::Control& c) {
        RECT rc;
        GetWindowRect(c.Handle(), &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    RECT window = f.BoundsRect();
    // This point lies 40 pixels beyond the window's lower right corner, so the pointer is over
    // none of the cells when the first rims are read.
    POINT away{window.right + 40, window.bottom + 40};
    MovePointer(away);
    Pump();
    // The frame's look is taken from an unselected cell instead of being spelled out in colours.
    // It must differ from the bare rim, or the comparisons below could not tell framed from flat;
    // hence the ASSERT.
    const std::vector<COLORREF> framed = Rim(other);
    ASSERT_NE(framed, bare) << "an unselected cell is framed";
    EXPECT_EQ(Rim(selected), bare) << "the selected cell is flat";

    MovePointer(centreOf(selected));
    // The cell learns of the pointer through messages and repaints afterwards, so the rim is
    // polled instead of being read once.
    EXPECT_TRUE(PumpUntil([&] { return Rim(selected) == framed; })) << "framed while the pointer is over it";
    EXPECT_TRUE(selected.Flat()) << "and still the selected cell";
    // The pointer goes straight to another cell of the same window, so the frame has to vanish on
    // leaving the button itself, not just on leaving the window.
    MovePointer(centreOf(f.CellButton9));
    EXPECT_TRUE(PumpUntil([&] { return Rim(selected) == bare; })) << "flat again once the pointer has left";
    EXPECT_EQ(Rim(f.CellButton9), framed) << "an unselected cell under the pointer keeps its frame";
    MovePointer(away);
    f.Hide();
}

class PictSettings : public ProgramTest {
protected:
    // Opens the chooser from the folder button; act runs once it shows and must close it.
    void Choose(const std::function<void(TSelectFolderDialog&)>& act) {
        // The click handler does not return while the chooser is open. The second function is
        // therefore run meanwhile: it answers false until the chooser is visible, then lets act
        // work on it and answers true to end the polling.
        WhileModal([] { Program().pictSettings->SelectFolderButtonClick(); },
                   [&] {
                       if (!Program().selectFolder->Visible()) return false;
                       act(*Program().selectFolder);
                       Pump();
                       return true;
                   });
        EXPECT_FALSE(Program().selectFolder->Visible());
    }
    // BM_CLICK is sent, not posted, so the button's click handler has already run when Press
    // returns.
    static void Press(ui::Button& b) { SendMessageW(b.Handle(), BM_CLICK, 0, 0); }
};

TEST_F(PictSettings, TheChooserTakesInputWhenOpenedFromTheModalWindow) {
    // The output window, shown modally, disables every other window, the hidden chooser too;
    // the chooser it opens must still be enabled, and the output window again once it closes.
    bool inside = false, chooserEnabled = false, outerDisabled = false, outerBack = false;
    // Two modal windows are nested here. The outer poll waits for the output window, then calls
    // Choose, which starts a second modal run from within that poll. The flags are recorded inside
    // and checked after both windows have closed.
    WhileModal([] { Program().pictSettings->ShowModal(); },
               [&] {
                   // The outer poll may be entered again while Choose is still busy inside it. The
                   // inside flag turns such a call away, so the chooser is opened once.
                   if (inside || !Program().pictSettings->Visible()) return false;
                   inside = true;
                   Choose([&](TSelectFolderDialog& d) {
                       chooserEnabled = IsWindowEnabled(d.Handle()) != FALSE;
                       outerDisabled = !IsWindowEnabled(Program().pictSettings->Handle());
                       Press(d.CancelButton);
                   });
                   outerBack = IsWindowEnabled(Program().pictSettings->Handle()) != FALSE;
                   // The close request is posted so that this poll can return before the output
                   // window handles it and ends its modal loop.
                   PostMessageW(Program().pictSettings->Handle(), WM_CLOSE, 0, 0);
                   return true;
               });
    EXPECT_TRUE(chooserEnabled);
    EXPECT_TRUE(outerDisabled);
    EXPECT_TRUE(outerBack);
    EXPECT_FALSE(Program().pictSettings->Visible());
    // The chooser was disabled as a bystander when the output window went modal, so it must be
    // usable again, though hidden, once that window is gone.
    EXPECT_TRUE(IsWindowEnabled(Program().selectFolder->Handle()));
}

TEST_F(PictSettings, LayoutAndDefaults) {
    TPictSettingsForm& f = *Program().pictSettings;
    EXPECT_EQ(WindowText(f.Handle()), L"Параметры вывода изображения");
    RECT rc = f.BoundsRect();
    EXPECT_EQ(rc.right - rc.left, 305);
    EXPECT_EQ(rc.bottom - rc.top, 95);
    ExpectLayout({
        {&f.UsedFolderCheckBox, {10, 5, 257, 17}},
        {&f.PictFolderEdit, {10, 30, 250, 21}},
        {&f.SelectFolderButton, {265, 30, 23, 22}},
    });
    EXPECT_EQ(f.UsedFolderCheckBox.Text(), L"Загружать изображения из папки");
    EXPECT_FALSE(f.UsedFolderCheckBox.Checked());
    EXPECT_EQ(f.PictFolderEdit.Text(), L"");
    EXPECT_TRUE(GetWindowLongW(f.PictFolderEdit.Handle(), GWL_STYLE) & ES_READONLY);
    // With no starting control, GetNextDlgTabItem returns the first tab stop. The tab order thus
    // begins at the folder field and goes on to the check box, although the check box stands above
    // the field.
    EXPECT_EQ(GetNextDlgTabItem(f.Handle(), nullptr, FALSE), f.PictFolderEdit.Handle());
    EXPECT_EQ(GetNextDlgTabItem(f.Handle(), f.PictFolderEdit.Handle(), FALSE), f.UsedFolderCheckBox.Handle());

    TSelectFolderDialog& s = *Program().selectFolder;
    EXPECT_EQ(WindowText(s.Handle()), L"Выбор папки");
    RECT client;
    // The chooser is measured by its client area, without caption and borders, while the output
    // window above is measured by its outer bounds.
    GetClientRect(s.Handle(), &client);
    EXPECT_EQ(client.right, 291);
    EXPECT_EQ(client.bottom, 306);
    ExpectLayout({
        {&s.ShellTreeView, {8, 8, 274, 249}},
        {&s.OkButton, {8, 270, 75, 25}},
        {&s.CancelButton, {92, 270, 75, 25}},
    });
    EXPECT_EQ(s.OkButton.Text(), L"Выбрать");
    EXPECT_EQ(s.CancelButton.Text(), L"Отмена");
    EXPECT_FALSE(GetWindowLongW(s.OkButton.Handle(), GWL_STYLE) & BS_DEFPUSHBUTTON);
    EXPECT_EQ(TreeView_GetIndent(s.ShellTreeView.Handle()), 19u);
    EXPECT_FALSE(GetWindowLongW(s.ShellTreeView.Handle(), GWL_STYLE) & TVS_LINESATROOT);
}

TEST_F(PictSettings, TheFoldersAreReadWhenTheChooserFirstShowsNotAtStart) {
    HWND tree = Program().selectFolder->ShellTreeView.Handle();
    EXPECT_EQ(TreeView_GetCount(tree), 0u) << "start-up reads no folders";
    Choose([](TSelectFolderDialog& s) {
        // Read on the showing itself, before anything asks the tree.
        HWND h = s.ShellTreeView.Handle();
        HTREEITEM root = TreeView_GetRoot(h);
        EXPECT_TRUE(root);
        EXPECT_EQ(TreeView_GetSelection(h), root);
        // The root counts as one item, so a count above 1 means that its children have been added
        // as well.
        EXPECT_GT(TreeView_GetCount(h), 1u) << "the desktop's own level is read too";
        EXPECT_TRUE(TreeView_GetImageList(h, TVSIL_NORMAL)) << "with the system's icons";
        Press(s.CancelButton);
    });
}

TEST_F(PictSettings, ChoosingAtOnceGivesTheDesktopFolderAndCancellingKeepsTheField) {
    TPictSettingsForm& f = *Program().pictSettings;
    wchar_t desktop[MAX_PATH] = {};
    // The tree's root is the shell's virtual desktop, but the field needs a path.
    // CSIDL_DESKTOPDIRECTORY names the directory that holds the desktop's files, and the expected
    // text is that path plus one backslash.
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);
    Choose([](TSelectFolderDialog& s) { Press(s.OkButton); });
    EXPECT_EQ(f.PictFolderEdit.Text(), std::wstring(desktop) + L"\\");
    EXPECT_FALSE(f.UsedFolderCheckBox.Checked()) << "choosing does not switch folder mode on";

    // A value the chooser would not produce by itself is planted, so any write to the field on
    // cancelling would show.
    f.PictFolderEdit.SetText(L"D:\\kept\\");
    Choose([](TSelectFolderDialog& s) { Press(s.CancelButton); });
    EXPECT_EQ(f.PictFolderEdit.Text(), L"D:\\kept\\");
    EXPECT_EQ(Program().selectFolder->Result(), L"");
    // Closing the window by its close command has to count as cancelling, just like the button.
    Choose([](TSelectFolderDialog& s) { SendMessageW(s.Handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(f.PictFolderEdit.Text(), L"D:\\kept\\");
}

TEST_F(PictSettings, ChosenFolderGetsOneTrailingBackslashAndStaysSelected) {
    TPictSettingsForm& f = *Program().pictSettings;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    std::wstring dir = std::wstring(temp) + L"vistrel-chooser-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    CreateDirectoryW((dir + L"\\visible").c_str(), nullptr);
    // Three entries are made under the folder: a plain subfolder, a hidden subfolder and a file.
    // Only the first may appear in the tree.
    CreateDirectoryW((dir + L"\\secret").c_str(), nullptr);
    SetFileAttributesW((dir + L"\\secret").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // Only the file's existence matters, so its handle is closed at once; left open without
    // sharing, it would also block the deletion at the end.
    CloseHandle(CreateFileW((dir + L"\\file.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

    f.UsedFolderCheckBox.SetChecked(true);
    Choose([&](TSelectFolderDialog& s) {
        ASSERT_TRUE(s.ShellTreeView.SelectPath(dir));
        EXPECT_EQ(s.ShellTreeView.ChildLabels(s.ShellTreeView.Selected()), std::vector<std::wstring>{L"visible"})
            << "folders only, no hidden ones";
        Press(s.OkButton);
    });
    EXPECT_EQ(f.PictFolderEdit.Text(), dir + L"\\");
    EXPECT_TRUE(f.UsedFolderCheckBox.Checked());
    // The next showing has the same folder selected.
    f.PictFolderEdit.SetText(L"");
    // The field was just emptied and nothing is selected here, so the path can only come from the
    // selection the chooser kept.
    Choose([](TSelectFolderDialog& s) { Press(s.OkButton); });
    EXPECT_EQ(f.PictFolderEdit.Text(), dir + L"\\");
    // A drive's root already ends in a backslash.
    Choose([](TSelectFolderDialog& s) {
        ASSERT_TRUE(s.ShellTreeView.SelectPath(L"C:\\"));
        Press(s.OkButton);
    });
    EXPECT_EQ(f.PictFolderEdit.Text(), L"C:\\");

    // RemoveDirectoryW takes only empty directories, so the contents go first and the folder
    // itself last.
    RemoveDirectoryW((dir + L"\\visible").c_str());
    SetFileAttributesW((dir + L"\\secret").c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW((dir + L"\\secret").c_str());
    DeleteFileW((dir + L"\\file.txt").c_str());
    RemoveDirectoryW(dir.c_str());
}

TEST_F(PictSettings, FolderWithoutADirectoryGivesItsDisplayName) {
    ui::ShellFolderTree& tree = Program().selectFolder->ShellTreeView;
    HTREEITEM root = tree.Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(tree.Selected(), root);
    EXPECT_FALSE(tree.Label(root).empty());
    bool found = false;
    // Walks the desktop's direct children and stops at the first one that has no directory behind
    // it.
    for (HTREEITEM c = TreeView_GetChild(tree.Handle(), root); c && !found; c = TreeView_GetNextSibling(tree.Handle(), c)) {
        TreeView_SelectItem(tree.Handle(), c);
        std::wstring path = tree.SelectedPath();
        // A path such as C:\Users contains a backslash and is ruled out. What remains is an item
        // whose path is merely its own label.
        if (path == tree.Label(c) && path.find(L'\\') == std::wstring::npos) {
            found = true;  // no directory: its display name, which names no directory
            EXPECT_EQ(GetFileAttributesW((path + L"\\").c_str()), INVALID_FILE_ATTRIBUTES);
        }
    }
    EXPECT_TRUE(found) << "the desktop lists a folder without a directory (the computer)";
    TreeView_SelectItem(tree.Handle(), root);
}

TEST_F(PictSettings, FoldersAreRenamedInPlaceThroughTheShell) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"vistrel-rename-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    CreateDirectoryW((dir + L"\\old").c_str(), nullptr);
    ui::ShellFolderTree& tree = Program().selectFolder->ShellTreeView;
    // The window is shown without a modal loop, so the test can drive the tree directly and pump
    // messages itself.
    Program().selectFolder->Show();
    ASSERT_TRUE(tree.SelectPath(dir + L"\\old"));
    HTREEITEM item = tree.Selected();
    // The macro returns the edit control placed over the label, or null when the tree refuses to
    // edit that item. The refusal is what the desktop node is checked for below.
    HWND edit = TreeView_EditLabel(tree.Handle(), item);
    ASSERT_TRUE(edit) << "a file-system folder can be renamed";
    SetWindowTextW(edit, L"renamed");
    // FALSE keeps the typed text; TRUE would cancel the edit and leave the folder's name as it
    // was.
    TreeView_EndEditLabelNow(tree.Handle(), FALSE);
    Pump();
    const DWORD renamed = GetFileAttributesW((dir + L"\\renamed").c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would also pass for a
    // missing path. It has to be excluded first.
    EXPECT_TRUE(renamed != INVALID_FILE_ATTRIBUTES && (renamed & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW((dir + L"\\old").c_str()), INVALID_FILE_ATTRIBUTES);
    // The same item handle is still used: the node is renamed in place, and both its label and its
    // path follow.
    EXPECT_EQ(tree.Label(item), L"renamed");
    EXPECT_EQ(tree.SelectedPath(), dir + L"\\renamed");
    // The desktop itself cannot be renamed.
    EXPECT_FALSE(TreeView_EditLabel(tree.Handle(), tree.Root()));
    Program().selectFolder->Hide();
    RemoveDirectoryW((dir + L"\\renamed").c_str());
    RemoveDirectoryW(dir.c_str());
}

TEST_F(PictSettings, RightClickOpensTheShellMenuOfTheFolderUnderThePointer) {
    ui::ShellFolderTree& tree = Program().selectFolder->ShellTreeView;
    Program().selectFolder->Show();
    ASSERT_TRUE(tree.SelectPath(L"C:\\"));
    const HTREEITEM drive = tree.Selected(), desktop = tree.Root();
    Pump();
    // Gives the screen point at the middle of a node's label. TRUE asks for the rectangle of the
    // text alone; the whole line's middle could lie beside the label.
    auto nodePoint = [&](HTREEITEM item) {
        RECT rc{};
        TreeView_GetItemRect(tree.Handle(), item, &rc, TRUE);
        POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(tree.Handle(), &pt);
        return pt;
    };
    RECT last{}, client{};
    // TreeView_GetLastVisible means the last expanded item, which may lie below the window's edge.
    // The check that follows makes sure there really is room at 20 pixels under it.
    TreeView_GetItemRect(tree.Handle(), TreeView_GetLastVisible(tree.Handle()), &last, FALSE);
    GetClientRect(tree.Handle(), &client);
    ASSERT_LT(last.bottom + 20, client.bottom) << "the tree has empty room below its nodes";
    POINT empty{client.right / 2, last.bottom + 20};
    ClientToScreen(tree.Handle(), &empty);

    // Each case names the node selected beforehand, the point to click and the node whose menu
    // must open. A click on a node takes that node; a click on empty room falls back to the
    // selection.
    struct Case {
        const char* what;
        HTREEITEM selected;
        POINT at;
        HTREEITEM menuOf;
    };
    const Case cases[] = {
        {"the desktop node", drive, nodePoint(desktop), desktop},
        {"empty room, the desktop selected", desktop, empty, desktop},
        {"a drive, the desktop selected", desktop, nodePoint(drive), drive},
        {"empty room, a drive selected", drive, empty, drive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TreeView_SelectItem(tree.Handle(), c.selected);
        SetForegroundWindow(Program().selectFolder->Handle());
        Pump();
        int items = -1;
        HTREEITEM menuOf = nullptr, selectedMeanwhile = nullptr;
        bool finished = false;
        int probes = 0;
        // The click only queues input, and the message loop then delivers it. The menu runs its
        // own loop inside that one, so the second function is what looks at the menu and closes it
        // while it is up.
        WhileModal(
            [&] {
                RightClickAt(c.at);
                ui::Application::Instance().ProcessMessagesUntil([&] { return finished; });
            },
            [&] {
                // #32768 is the system's window class for popup menus.
                HWND menu = FindWindowW(L"#32768", nullptr);
                if (!menu || !IsWindowVisible(menu)) {
                    // After 300 probes without a menu the wait is given up. items is still -1
                    // then, so the test fails at the count below instead of hanging.
                    finished = ++probes > 300;  // no menu came
                    return finished;
                }
                auto hmenu = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                items = hmenu ? GetMenuItemCount(hmenu) : 0;
                // Both values are read while the menu is still open, because MenuItem() is null
                // again once it has closed.
                menuOf = tree.MenuItem();
                selectedMeanwhile = tree.Selected();
                EndMenu();
                finished = true;
                return true;
            });
        EXPECT_GT(items, 0) << "a menu opened";
        EXPECT_EQ(menuOf, c.menuOf) << "the menu of the folder under the pointer, else the selected one";
        EXPECT_EQ(selectedMeanwhile, c.selected) << "the selection does not move";
        Pump();
        EXPECT_EQ(tree.Selected(), c.selected) << "the selection does not move";
        EXPECT_EQ(TreeView_GetDropHilight(tree.Handle()), nullptr) << "the mark goes with the menu";
        EXPECT_EQ(tree.MenuItem(), nullptr);
    }
    Program().selectFolder->Hide();
}

}  // namespace
