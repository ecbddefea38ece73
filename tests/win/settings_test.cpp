// Settings against Wine's real registry: what a first start writes, how hand-written values
// load, what failures show, and that the end of the session keeps the user's choices.
#include "ProgramFixture.h"

#include <dlgs.h>

#include "app/Help.h"
#include "core/dialogs/OptionRules.h"
#include "dialogs/MaskForm.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/SelectFolder.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTransfer.h"
#include "settings/StoredValues.h"
#include "ui/AnsiText.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <set>
#include <map>
#include <optional>

namespace {

using namespace testing_support;

using Stored = StoredValue;

// Opens the key for reading only, which never creates it, so the check cannot bring about what it
// looks for. A key that exists but cannot be opened counts as absent too.
bool RegistryKeyExists() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}
// The key, or for a portable copy a value in its file.
bool KeyExists() { return PortableFolder().empty() ? RegistryKeyExists() : !FileValues().empty(); }

// Every stored value as the 8-bit functions read it.
std::map<std::string, Stored> AllValues() {
    std::map<std::string, Stored> values;
    // For a portable copy the names come from the settings file, and each value is then read again
    // in its 8-bit form, so that one table of expected bytes serves both stores. The dereference
    // relies on the name having just been listed.
    if (!PortableFolder().empty()) {
        for (const settings::NamedValue& v : FileValues()) {
            const std::string name(v.name.begin(), v.name.end());  // the program's names are ASCII
            values[name] = *StoredAt(Reading::Ansi, name.c_str());
        }
        return values;
    }
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Both lengths are set afresh in each round because the call overwrites them with the
        // sizes it found. The limits are 255 characters for a name and 4096 bytes for a value; a
        // longer one ends the loop like the end of the list does.
        DWORD nameLen = sizeof(name), type = 0, size = 4096;
        std::string data(4096, '\0');
        if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
            ERROR_SUCCESS)
            break;
        // Cuts the buffer to the bytes really stored, the terminating zero of a text included,
        // since the comparisons are byte for byte.
        data.resize(size);
        values[name] = Stored{type, data};
    }
    RegCloseKey(key);
    return values;
}

// The registry's calls as the system makes them, with the names written kept in order; a test
// makes the key refuse to open, or one value refuse to be written.
struct WatchedRegistry : settings::SystemRegistryCalls {
    // Holds the names in the order of the calls. A refused name is not added, and one passed on is
    // added before the system answers.
    std::vector<std::string> written;
    // Stands for a key the user may not open; the system is then not called at all.
    bool refuseOpen = false;
    // The one value name whose writing is refused; empty means that none is.
    std::wstring refused;
    LSTATUS OpenKey(HKEY root, LPCSTR path, bool canCreate, HKEY* key) override {
        if (refuseOpen) return ERROR_ACCESS_DENIED;
        return SystemRegistryCalls::OpenKey(root, path, canCreate, key);
    }
    LSTATUS SetValue(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size) override {
        if (!refused.empty() && name == refused) return ERROR_ACCESS_DENIED;
        written.push_back(ui::ToAnsi(name));
        return SystemRegistryCalls::SetValue(key, name, type, data, size);
    }
};

// Where the program under test keeps its settings; the fixtures below take it as their parameter.
enum class Store { Registry, File };

// The settings in the registry key, or in the settings file of a portable copy (a folder of its
// own, with a name outside the ANSI code page), as the program's start chooses.
class StoredSettings : public ErrorCaptureTest {
protected:
    explicit StoredSettings(Store store) : store_(store) {}
    // The portable folder is made before the base class sets up, because PortableFolder() is what
    // decides between file and registry for the helpers too. It ends in a backslash so that file
    // names can be joined directly.
    void SetUp() override {
        if (store_ == Store::File) {
            wchar_t temp[MAX_PATH];
            GetTempPathW(MAX_PATH, temp);
            PortableFolder() = std::wstring(temp) + L"Vistrel переносная Ω " + std::to_wstring(GetCurrentProcessId()) + L"\\";
            CreateDirectoryW(PortableFolder().c_str(), nullptr);
        }
        ErrorCaptureTest::SetUp();
    }
    void TearDown() override {
        // The program is closed first, so that its save at exit falls inside the checks that
        // follow: nothing in the registry for a portable copy, and no key handle still open.
        Exit();
        if (store_ == Store::File) {
            EXPECT_FALSE(RegistryKeyExists()) << "a portable copy writes nothing to the registry";
        }
        ErrorCaptureTest::TearDown();
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::SettingsKey), 0) << "a registry key was left open";
        if (store_ == Store::File) {
            // A test may have made the file read-only, and Windows does not delete a file with
            // that attribute, so it is cleared before the folder is removed.
            SetFileAttributesW(SettingsFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
            RemoveFolderWithFiles(PortableFolder());
            // An empty folder name means the registry store, so leaving it set would turn the next
            // test into a portable one.
            PortableFolder().clear();
        }
    }
    // Adds a check to the usual start: the keys opened while loading must be closed again by the
    // time it returns, not just at exit.
    void Start(const wchar_t* commandLine = L"") override {
        ErrorCaptureTest::Start(commandLine);
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::SettingsKey), 0) << "a registry key was left open";
    }
    // The names the program wrote, in order: to the registry, or as they stand in the file.
    std::vector<std::string> WrittenNames() const {
        // The two stores give different evidence. The registry's list holds every write since it
        // was last cleared, repeats included, while the file shows each name where it stands now.
        if (store_ == Store::Registry) return registry.written;
        std::vector<std::string> names;
        for (const settings::NamedValue& v : FileValues()) names.emplace_back(v.name.begin(), v.name.end());
        return names;
    }
    Store store_;
    // The order of these members matters: each object comes before the scoped seam that refers to
    // it, so it is destroyed after that seam.
    WatchedRegistry registry;
    ui::ScopedCalls<settings::RegistryCalls> registryCalls{registry};
    PortableProgram portable;
    ui::ScopedCalls<settings::SettingsFileCalls> portableCalls{portable};
};

// What holds for both stores.
class Settings : public StoredSettings, public testing::WithParamInterface<Store> {
protected:
    Settings() : StoredSettings(GetParam()) {}
};
// Runs each TEST_P of Settings twice, once per store, with the store's name at the end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Stores, Settings, testing::Values(Store::Registry, Store::File),
                         [](const testing::TestParamInfo<Store>& info) {
                             return info.param == Store::Registry ? "Registry" : "File";
                         });

// What only the registry has: the 8-bit functions' own readings, a key that cannot be opened,
// a value that cannot be written.
class RegistrySettings : public StoredSettings {
protected:
    RegistrySettings() : StoredSettings(Store::Registry) {}
};

// The values a first start writes at exit, as the registry holds them: the stored format itself
// (names, kinds and first values), which the keys of earlier versions are written in.
const std::map<std::string, Stored> kFirstStartValues = {
    {"ConnectType", {REG_DWORD, Dword(1)}},
    {"Text", {REG_SZ, Sz("\xC7\xE4\xE5\xF1\xFC \xE4\xEE\xEB\xE6\xE5\xED \xE1\xFB\xF2\xFC \xE2\xE0\xF8 \xF2\xE5\xEA\xF1\xF2")}},
    {"PictPath", {REG_SZ, Sz("\xC8\xE7\xEE\xE1\xF0\xE0\xE6\xE5\xED\xE8\xE5 \xED\xE5 \xE2\xFB\xE1\xF0\xE0\xED\xEE")}},
    {"Interval", {REG_DWORD, Dword(1000)}},
    {"Long", {REG_DWORD, Dword(40)}},
    {"FontName", {REG_SZ, Sz("Arial")}},
    {"FontSize", {REG_DWORD, Dword(32)}},
    {"FontColor", {REG_DWORD, Dword(static_cast<std::int32_t>(0xFF000008))}},
    {"FontStyle", {REG_BINARY, Bytes(1, '\0')}},
    {"GTextAlign", {REG_DWORD, Dword(3)}},
    {"VTextAlign", {REG_DWORD, Dword(1)}},
    {"IsTextBackGround", {REG_DWORD, Dword(1)}},
    {"TextBackColor", {REG_DWORD, Dword(0x00FFFFFF)}},
    {"IsTextFile", {REG_DWORD, Dword(0)}},
    {"TextFileName", {REG_SZ, Sz("")}},
    {"PictPos", {REG_DWORD, Dword(5)}},
    {"PictSize", {REG_DWORD, Dword(0)}},
    {"IsPictFolder", {REG_DWORD, Dword(0)}},
    {"PictFolderPath", {REG_SZ, Sz("")}},
    {"FrameMethod", {REG_DWORD, Dword(0)}},
    {"AllMonitors", {REG_DWORD, Dword(0)}},
    {"TrayIcon", {REG_DWORD, Dword(0)}},
    {"HotKey", {REG_DWORD, Dword(0)}},
    {"RandomOrder", {REG_DWORD, Dword(0)}},
    {"SmoothScaling", {REG_DWORD, Dword(1)}},
    {"TextRandomPlace", {REG_DWORD, Dword(0)}},
    {"PictRandomPlace", {REG_DWORD, Dword(0)}},
    {"Opacity", {REG_DWORD, Dword(100)}},
    {"QuietFullScreen", {REG_DWORD, Dword(0)}},
    {"AutoStart", {REG_DWORD, Dword(0)}},
    {"Language", {REG_DWORD, Dword(0)}},
    // Flashing safely: the limit on, the warning not yet confirmed.
    {"FlashLimit", {REG_DWORD, Dword(1)}},
    {"FlashWarningSeen", {REG_DWORD, Dword(0)}},
    // Frames in a window are left out of screen captures unless the user says otherwise.
    {"KeepOutOfCapture", {REG_DWORD, Dword(1)}},
    // No mask, one of 50 ms when chosen, the interval fixed.
    {"MaskKind", {REG_DWORD, Dword(0)}},
    {"MaskPath", {REG_SZ, Sz("")}},
    {"MaskLong", {REG_DWORD, Dword(50)}},
    {"MaskBefore", {REG_DWORD, Dword(0)}},
    {"IntervalMax", {REG_DWORD, Dword(0)}},
};

// Each window's list of stored values, in the windows' order of saving (the reverse of their
// creation).
std::vector<std::vector<std::string>> NamesBySavingWindow() {
    std::vector<std::vector<std::string>> windows;
    // Adds one inner list per window with the names in the order its values are saved, turned into
    // 8-bit text to match the names recorded elsewhere.
    auto add = [&](const std::vector<std::wstring>& names) {
        windows.emplace_back();
        for (const std::wstring& name : names) windows.back().push_back(ui::ToAnsi(name));
    };
    using settings::Group;
    // The main window is made first and therefore saves last. A new window's group has to be
    // entered here at its place in that order, or the comparison of written names fails.
    for (Group group : {Group::Mask, Group::Options, Group::PictSettings, Group::PictPosition, Group::TextSettings,
                        Group::TextPosition, Group::Main})
        add(settings::NamesOf(group));
    return windows;
}

TEST_P(Settings, FirstStartKeepsDefaultsCreatesNothingAndWritesAllValuesAtExit) {
    Start();
    EXPECT_FALSE(KeyExists()) << "loading must create nothing";
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"Здесь должен быть ваш текст");
    EXPECT_EQ(Program().main->MainTimer.Interval(), 1000u);
    // Drops what the start recorded, so that only the writes of the exit are compared. In the
    // portable case the names come from the file and this changes nothing.
    registry.written.clear();
    Exit();
    auto values = AllValues();
    EXPECT_EQ(values.size(), kFirstStartValues.size()) << "nothing more";
    for (const auto& [name, stored] : kFirstStartValues) {
        // The count is checked first because operator[] would quietly insert an empty value for a
        // missing name.
        ASSERT_TRUE(values.count(name)) << name;
        EXPECT_EQ(values[name].type, stored.type) << name;
        EXPECT_EQ(values[name].bytes, stored.bytes) << name;
    }
    // Windows save in reverse order of creation, each its values in the order of its list; the
    // lists still hold every value above, so that the keys of earlier versions load.
    std::vector<std::string> expectedOrder;
    for (const auto& names : NamesBySavingWindow())
        expectedOrder.insert(expectedOrder.end(), names.begin(), names.end());
    std::vector<std::string> written;
    // Names outside the windows' lists are left out, so the comparison is about order among the
    // listed values; the count above already rules out extra ones.
    for (const auto& name : WrittenNames())
        if (std::find(expectedOrder.begin(), expectedOrder.end(), name) != expectedOrder.end()) written.push_back(name);
    EXPECT_EQ(written, expectedOrder);
    for (const auto& [name, stored] : kFirstStartValues)
        EXPECT_NE(std::find(expectedOrder.begin(), expectedOrder.end(), name), expectedOrder.end())
            << name << " is no longer in a window's list";
}

TEST_P(Settings, AnEmptyKeyLoadsDefaultsAndIsFilledAtExit) {
    // A foreign value makes the key, or the file, exist without any setting of the program in it.
    // The start then has to treat every setting as absent, which differs from the first start,
    // where there was no store at all.
    Put("Unrelated", REG_SZ, Sz("x"));
    Start();
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"1000");
    EXPECT_TRUE(Program().main->TextRB.Checked());
    Exit();
    auto values = AllValues();
    for (const auto& [name, stored] : kFirstStartValues) EXPECT_EQ(values[name], stored) << name;
}

// One start of the program: the values stored beforehand, the one message expected, and a check
// that runs while the program is still open.
struct LoadCase {
    const char* what;
    StoredValues stored;
    const wchar_t* error;  // "" for none
    std::function<void()> check;
};

TEST_P(Settings, HandWrittenValuesLoadAsTheirKindsSay) {
    // Besides ranges and kinds, the table pins down how far a bad value reaches: a window applies
    // its values in the order of its list, stops at the first one it refuses and keeps its
    // defaults from there on, while the other windows load as usual.
    const LoadCase cases[] = {
        {"interval below the range", {{"Interval", {REG_DWORD, Dword(100)}}}, L"",
         [] {
             // A stored 100 lies below the allowed 300 to 9999 and is raised to 300 without a
             // message. The timer is checked as well, as it has to follow the box.
             EXPECT_EQ(Program().main->IntervalEdit.Text(), L"300");
             EXPECT_EQ(Program().main->MainTimer.Interval(), 300u);
         }},
        {"interval above the range", {{"Interval", {REG_DWORD, Dword(20000)}}}, L"",
         [] {
             EXPECT_EQ(Program().main->IntervalEdit.Text(), L"9999");
             EXPECT_EQ(Program().main->MainTimer.Interval(), 9999u);
         }},
        {"duration 0", {{"Long", {REG_DWORD, Dword(0)}}}, L"",
         [] { EXPECT_EQ(Program().main->DurationEdit.Text(), L"1"); }},
        {"duration 1000", {{"Long", {REG_DWORD, Dword(1000)}}}, L"",
         [] { EXPECT_EQ(Program().main->DurationEdit.Text(), L"250"); }},
        {"picture mode", {{"ConnectType", {REG_DWORD, Dword(0)}}}, L"",
         [] {
             EXPECT_FALSE(Program().main->TextRB.Checked());
             EXPECT_TRUE(Program().main->PictRB.Checked());
         }},
        {"any non-zero is yes", {{"ConnectType", {REG_DWORD, Dword(7)}}}, L"",
         [] { EXPECT_TRUE(Program().main->TextRB.Checked()); }},
        {"expandable text kept as stored", {{"Text", {REG_EXPAND_SZ, Sz("%PATH%\\x")}}}, L"",
         [] { EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"%PATH%\\x"); }},
        {"text in the ANSI code page", {{"Text", {REG_SZ, Sz("\xCF\xF0\xE8\xE2\xE5\xF2")}}}, L"",
         [] { EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"Привет"); }},
        {"empty binary text", {{"Text", {REG_BINARY, ""}}}, L"",
         [] { EXPECT_EQ(Program().main->FrameTextEdit.Text(), L""); }},
        {"font",
         {{"FontName", {REG_SZ, Sz("Times New Roman")}},
          {"FontSize", {REG_DWORD, Dword(12)}},
          {"FontColor", {REG_DWORD, Dword(0x0000FF)}},
          {"FontStyle", {REG_BINARY, Bytes(1, '\x0F')}}},
         L"",
         [] {
             // A stored size of 12 points becomes a height of -16: 12 x 96 / 72 at 96 pixels per
             // inch, negative because it measures the characters and not the line.
             EXPECT_EQ(Program().main->FontDialog.Font,
                       (ui::FontDesc{L"Times New Roman", -16, 0x0000FF, 0x0F, ui::kDefaultCharset}));
         }},
        {"text placement",
         {{"GTextAlign", {REG_DWORD, Dword(0)}}, {"VTextAlign", {REG_DWORD, Dword(2)}}},
         L"",
         [] {
             EXPECT_EQ(Program().textPosition->HAlignCB.ItemIndex(), 0);
             EXPECT_EQ(Program().textPosition->VAlignCB.ItemIndex(), 2);
         }},
        {"placement outside the lists",
         {{"GTextAlign", {REG_DWORD, Dword(7)}}, {"VTextAlign", {REG_DWORD, Dword(-1)}}},
         L"",
         [] {
             // An index the list does not have selects nothing, which the box reports as -1. It is
             // not an error and shows no message.
             EXPECT_EQ(Program().textPosition->HAlignCB.ItemIndex(), -1);
             EXPECT_EQ(Program().textPosition->VAlignCB.ItemIndex(), -1);
         }},
        {"text output",
         {{"IsTextBackGround", {REG_DWORD, Dword(0)}},
          {"TextBackColor", {REG_DWORD, Dword(static_cast<std::int32_t>(0xFF000005))}},
          {"IsTextFile", {REG_DWORD, Dword(1)}},
          {"TextFileName", {REG_SZ, Sz("C:\\\xF2\xE5\xEA\xF1\xF2.txt")}}},
         L"",
         [] {
             EXPECT_FALSE(Program().textSettings->IsBackGroundCheck.Checked());
             EXPECT_EQ(Program().textSettings->ColorShape.BrushColor(), 0xFF000005u) << "a system colour stays one";
             EXPECT_TRUE(Program().textSettings->TextFileCheck.Checked());
             EXPECT_EQ(Program().textSettings->TextFileEdit.Text(), L"C:\\текст.txt");
         }},
        {"text output stops at a bad value",
         {{"IsTextBackGround", {REG_DWORD, Dword(0)}},
          {"TextBackColor", {REG_BINARY, Dword(255)}},
          {"IsTextFile", {REG_DWORD, Dword(1)}}},
         L"Invalid data type for 'TextBackColor'",
         [] {
             // The value before the bad one is applied; the bad one and the one after it keep
             // their defaults, here white and unticked.
             EXPECT_FALSE(Program().textSettings->IsBackGroundCheck.Checked());
             EXPECT_EQ(Program().textSettings->ColorShape.BrushColor(), 0x00FFFFFFu);
             EXPECT_FALSE(Program().textSettings->TextFileCheck.Checked());
             EXPECT_EQ(Program().main->DurationEdit.Text(), L"40");
         }},
        {"centre cell", {{"PictPos", {REG_DWORD, Dword(5)}}}, L"",
         [] { EXPECT_EQ(Program().pictPosition->MarkedCell(), 5); }},
        {"corner cell and own size", {{"PictPos", {REG_DWORD, Dword(9)}}, {"PictSize", {REG_DWORD, Dword(1)}}}, L"",
         [] {
             // Cell 5 is marked by default, so marking cell 9 also has to take the mark off cell
             // 5.
             EXPECT_EQ(Program().pictPosition->MarkedCell(), 9);
             EXPECT_FALSE(Program().pictPosition->CellButton5.Flat());
             EXPECT_TRUE(Program().pictPosition->OwnSizeRB.Checked());
             EXPECT_FALSE(Program().pictPosition->FitToScreenRB.Checked());
         }},
        {"no cell", {{"PictPos", {REG_DWORD, Dword(0)}}}, L"",
         [] {
             for (ui::SpeedButton* b : Program().pictPosition->Cells()) EXPECT_FALSE(b->Flat());
         }},
        {"picture folder",
         {{"IsPictFolder", {REG_DWORD, Dword(1)}}, {"PictFolderPath", {REG_SZ, Sz("C:\\\xF4\xEE\xF2\xEE\\")}}},
         L"",
         [] {
             EXPECT_TRUE(Program().pictSettings->UsedFolderCheckBox.Checked());
             EXPECT_EQ(Program().pictSettings->PictFolderEdit.Text(), L"C:\\фото\\");
         }},
        {"style of zero bytes", {{"FontStyle", {REG_BINARY, ""}}}, L"",
         [] { EXPECT_EQ(Program().main->FontDialog.Font.style, 0); }},
        {"interval as the string 12",
         {{"ConnectType", {REG_DWORD, Dword(0)}},
          {"Text", {REG_SZ, Sz("abc")}},
          {"Interval", {REG_SZ, Sz("12")}},
          {"Long", {REG_DWORD, Dword(100)}},
          {"FontName", {REG_SZ, Sz("Courier New")}},
          {"FontSize", {REG_DWORD, Dword(12)}},
          {"GTextAlign", {REG_DWORD, Dword(2)}}},
         L"Invalid data type for 'Interval'",
         [] {
             // ConnectType and Text stand before Interval in the main window's list and are
             // applied. Interval, Long and the font come at or after the failure and keep their
             // defaults.
             EXPECT_EQ(Program().textPosition->HAlignCB.ItemIndex(), 2) << "the other windows load as usual";
             EXPECT_TRUE(Program().main->PictRB.Checked());
             EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"abc");
             EXPECT_EQ(Program().main->IntervalEdit.Text(), L"1000");
             EXPECT_EQ(Program().main->DurationEdit.Text(), L"40");
             EXPECT_EQ(Program().main->FontDialog.Font.name, L"Arial");
             // The default of 32 points at 96 pixels per inch: 32 x 96 / 72 is 42.67, rounded to
             // 43.
             EXPECT_EQ(Program().main->FontDialog.Font.height, -43);
         }},
        {"interval as the string 1000",
         {{"Text", {REG_SZ, Sz("abc")}}, {"Interval", {REG_SZ, Sz("1000")}}, {"Long", {REG_DWORD, Dword(100)}}},
         L"Failed to get data for 'Interval'",
         [] {
             // The message differs from that of the string "12". With its terminating zero "12"
             // takes 3 bytes and fits the 4 bytes of an integer, so the kind is what is refused;
             // "1000" takes 5 bytes and cannot be fetched at all.
             EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"abc");
             EXPECT_EQ(Program().main->DurationEdit.Text(), L"40");
         }},
        {"style of two bytes", {{"FontStyle", {REG_BINARY, Bytes(2, '\x01')}}}, L"Invalid data type for 'FontStyle'",
         [] { EXPECT_EQ(Program().main->FontDialog.Font.style, 0); }},
        {"style as a DWORD", {{"FontStyle", {REG_DWORD, Dword(1)}}}, L"Invalid data type for 'FontStyle'", [] {}},
        {"yes/no as a string", {{"ConnectType", {REG_SZ, Sz("1")}}}, L"Invalid data type for 'ConnectType'", [] {}},
        {"text as binary", {{"PictPath", {REG_BINARY, "ab"}}}, L"Invalid data type for 'PictPath'",
         [] { EXPECT_EQ(Program().main->PictPathEdit.Text(), L"Изображение не выбрано"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // StartOn may fail an ASSERT of its own, which would leave only the helper. The wrapper
        // ends the test then, so that no check runs on a program that did not start.
        ASSERT_NO_FATAL_FAILURE(StartOn(c.stored, c.error));
        c.check();
        Exit();
        // Messages of the exit are thrown away so that they do not count against the next case.
        TakeErrors();
    }
}

TEST_P(Settings, AValueThatFailedToLoadIsRewrittenWellFormedAtExit) {
    Put("Interval", REG_SZ, Sz("12"));
    Put("GTextAlign", REG_DWORD, Dword(7));
    Start();
    TakeErrors();
    Exit();
    // The exit writes what the control holds, so the string "12" is replaced by the default 1000
    // in the right kind.
    EXPECT_EQ(AllValues()["Interval"], (Stored{REG_DWORD, Dword(1000)}));
    EXPECT_EQ(AllValues()["GTextAlign"], (Stored{REG_DWORD, Dword(-1)})) << "nothing selected saves as -1";
    // Values after the failing one that were never stored are written, so the key is complete.
    EXPECT_EQ(AllValues()["Long"], kFirstStartValues.at("Long"));
    EXPECT_EQ(AllValues()["FontStyle"], kFirstStartValues.at("FontStyle"));
}

// Choices a user has made, none of them a default, each as the program writes it; one list
// per window, in the order the window reads and writes them.
const std::vector<std::vector<std::pair<std::string, Stored>>> kUserChoices = {
    {{"ConnectType", {REG_DWORD, Dword(0)}},
     {"Text", {REG_SZ, Sz("\xEC\xEE\xE9 \xF2\xE5\xEA\xF1\xF2")}},
     {"PictPath", {REG_SZ, Sz("C:\\pictures\\cat.jpg")}},
     {"Interval", {REG_DWORD, Dword(2500)}},
     {"Long", {REG_DWORD, Dword(17)}},
     {"FontName", {REG_SZ, Sz("Courier New")}},
     {"FontSize", {REG_DWORD, Dword(12)}},
     {"FontColor", {REG_DWORD, Dword(0x0000FF00)}},
     {"FontStyle", {REG_BINARY, Bytes(1, '\x05')}}},
    {{"GTextAlign", {REG_DWORD, Dword(0)}}, {"VTextAlign", {REG_DWORD, Dword(2)}}},
    {{"IsTextBackGround", {REG_DWORD, Dword(0)}},
     {"TextBackColor", {REG_DWORD, Dword(0x00123456)}},
     {"IsTextFile", {REG_DWORD, Dword(1)}},
     {"TextFileName", {REG_SZ, Sz("D:\\lines.txt")}}},
    {{"PictPos", {REG_DWORD, Dword(7)}}, {"PictSize", {REG_DWORD, Dword(1)}}},
    {{"IsPictFolder", {REG_DWORD, Dword(1)}}, {"PictFolderPath", {REG_SZ, Sz("E:\\photos\\")}}},
};

// A stored value of a kind its reading refuses, for a value written as `good`.
Stored WrongKindFor(const Stored& good) {
    // Picks the replacement by the kind of the good value, so that each value meets the rule that
    // refuses it with "Invalid data type".
    switch (good.type) {
    // The string has to be short: "12" and its zero take 3 bytes and are refused for their kind.
    // One of more than 4 bytes would bring the other message, about getting the data.
    case REG_DWORD: return {REG_SZ, Sz("12")};   // a yes/no or an integer stored as a string
    case REG_SZ: return {REG_BINARY, "ab"};       // a text stored as binary
    default: return {REG_DWORD, Dword(1)};        // the style byte stored as a DWORD
    }
}

// Stores the values window by window just as they are given, without checking them, so that a test
// can damage one afterwards.
void PutAll(const std::vector<std::vector<std::pair<std::string, Stored>>>& windows) {
    for (const auto& values : windows)
        for (const auto& [name, value] : values) Put(name.c_str(), value.type, value.bytes);
}

TEST_P(Settings, ADamagedValueCostsTheUserNoneOfTheOtherValues) {
    // Every value in turn stored with a wrong kind among the user's other choices: the start
    // reports it, that value is repaired at exit, and every other stored choice survives the
    // exit untouched, those the window never got to read included.
    for (size_t w = 0; w < kUserChoices.size(); ++w) {
        // Nineteen rounds, one per value. With Interval damaged, for example, Long is stored as 17
        // but never read, and its box shows 40. The exit must leave the 17 alone and not write the
        // 40 over it.
        for (size_t i = 0; i < kUserChoices[w].size(); ++i) {
            const std::string& damaged = kUserChoices[w][i].first;
            SCOPED_TRACE(damaged);
            // Each round needs a clean store, because the exit of the round before has repaired
            // its value and written the others.
            ClearSettings();
            PutAll(kUserChoices);
            Stored wrong = WrongKindFor(kUserChoices[w][i].second);
            Put(damaged.c_str(), wrong.type, wrong.bytes);
            Start();
            auto shown = TakeErrors();
            // Exactly one message: the window stops at the damaged value, and no other window has
            // anything to complain about.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], L"Invalid data type for '" + ui::FromAnsi(damaged) + L"'");
            Exit();
            TakeErrors();
            auto values = AllValues();
            EXPECT_EQ(values[damaged], kFirstStartValues.at(damaged)) << "repaired from the control's default";
            for (const auto& window : kUserChoices)
                for (const auto& [name, value] : window)
                    if (name != damaged) {
                        EXPECT_EQ(values[name], value) << name;
                    }
        }
    }
}

TEST_P(Settings, AValueTheDamagedLoadLeftAtItsDefaultIsWrittenOnceTheUserChangesIt) {
    // Each case changes a control whose value comes after the damaged one in the same window. Such
    // a value was not read at the start, so the exit has to tell a change by the user from a
    // default that was merely left standing.
    struct Case {
        const char* damaged;
        std::function<void()> change;
        const char* changed;
        Stored written;
    };
    const Case cases[] = {
        {"Interval", [] { Program().main->DurationEdit.SetValue(99); }, "Long", {REG_DWORD, Dword(99)}},
        {"ConnectType", [] { Program().main->FontDialog.Font.name = L"Tahoma"; }, "FontName", {REG_SZ, Sz("Tahoma")}},
        {"TextBackColor", [] { Program().textSettings->TextFileEdit.SetText(L"F:\\new.txt"); }, "TextFileName",
         {REG_SZ, Sz("F:\\new.txt")}},
        {"IsPictFolder", [] { Program().pictSettings->PictFolderEdit.SetText(L"G:\\other\\"); }, "PictFolderPath",
         {REG_SZ, Sz("G:\\other\\")}},
        {"GTextAlign", [] { Program().textPosition->VAlignCB.SetItemIndex(0); }, "VTextAlign", {REG_DWORD, Dword(0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        ClearSettings();
        PutAll(kUserChoices);
        // Finds the good value under the damaged name, because the wrong kind to store depends on
        // the right one.
        Stored good{};
        for (const auto& window : kUserChoices)
            for (const auto& [name, value] : window)
                if (name == c.damaged) good = value;
        Stored wrong = WrongKindFor(good);
        Put(c.damaged, wrong.type, wrong.bytes);
        Start();
        EXPECT_EQ(TakeErrors().size(), 1u);
        // The change is made while the program runs, after the damaged load and before the save at
        // exit.
        c.change();
        Exit();
        auto values = AllValues();
        EXPECT_EQ(values[c.changed], c.written);
        // The next start reads the user's choices again, the changed one among them.
        Start();
        // No message this time: the exit before it rewrote the damaged value in its proper kind,
        // so the window now reads its list to the end.
        EXPECT_TRUE(TakeErrors().empty());
        Exit();
        EXPECT_EQ(AllValues()[c.changed], c.written);
    }
}

TEST_P(Settings, TextsOutsideTheCodePageComeBackExactly) {
    // The ANSI value stays as the kinds and lengths rules read it; the exact text comes back.
    Start();
    Program().main->FrameTextEdit.SetText(L"Ωμέγα ok");
    Program().main->PictPathEdit.SetText(L"C:\\Ελλάδα\\φως.jpg");
    Program().textSettings->TextFileEdit.SetText(L"D:\\日本\\行.txt");
    Program().pictSettings->PictFolderEdit.SetText(L"E:\\Снимки ☃ Ω\\");
    Exit();
    auto values = AllValues();
    // None of the five Greek letters is in the Cyrillic code page, so each becomes a question
    // mark; the Latin letters and the space stay.
    EXPECT_EQ(values["Text"], (Stored{REG_SZ, Sz("????? ok")})) << "the code page's own reading";
    // Here the Cyrillic word keeps its own bytes, and only the snowman and the Omega turn into
    // question marks. The loss is character by character, not for the whole text.
    EXPECT_EQ(values["PictFolderPath"], (Stored{REG_SZ, Sz("E:\\\xD1\xED\xE8\xEC\xEA\xE8 ? ?\\")}));
    Start();
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"Ωμέγα ok");
    EXPECT_EQ(Program().main->PictPathEdit.Text(), L"C:\\Ελλάδα\\φως.jpg");
    EXPECT_EQ(Program().textSettings->TextFileEdit.Text(), L"D:\\日本\\行.txt");
    EXPECT_EQ(Program().pictSettings->PictFolderEdit.Text(), L"E:\\Снимки ☃ Ω\\");
    Exit();
    // Loading and saving without a change has to give the same bytes again, or texts would wear
    // away from one start to the next.
    EXPECT_EQ(AllValues(), values) << "a second exit stores the same";

    // A value changed by hand since (here its ANSI form) is read as it now stands.
    Put("Text", REG_SZ, Sz("????? ok!"));
    Put("PictPath", REG_EXPAND_SZ, Sz("C:\\%x%"));
    Start();
    // The stored text now ends in an exclamation mark, so the Greek text saved earlier no longer
    // belongs to it and must not come back.
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"????? ok!");
    EXPECT_EQ(Program().main->PictPathEdit.Text(), L"C:\\%x%");
    // A text the code page holds again leaves nothing of the exact one behind.
    Program().main->FrameTextEdit.SetText(L"????? ok");
    Exit();
    Start();
    // These question marks were typed as such. They equal the 8-bit form of the earlier Greek
    // text, so a leftover of that text would show up here as Greek letters.
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"????? ok");
    EXPECT_EQ(Program().textSettings->TextFileEdit.Text(), L"D:\\日本\\行.txt");
    Exit();
    // An exact text of the wrong kind is still refused by its ANSI value's rules.
    Put("TextFileName", REG_DWORD, Dword(5));
    Start();
    auto shown = TakeErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"Invalid data type for 'TextFileName'");
    EXPECT_EQ(Program().textSettings->TextFileEdit.Text(), L"");
}

// A value's bytes as a Unicode writer gives them: UTF-16 code units, the terminating zero
// included where the text says so.
Bytes Wide(std::wstring_view text) {
    // The length comes from the view and not from a terminating zero, so zeros inside the text are
    // kept. Wide({L"", 1}) gives exactly one zero code unit, two bytes, which the callers add
    // where a stored text should end in one.
    return Bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}



TEST_P(Settings, TextsComeBackExactlyWhoeverWroteThemAndNoCompanionOutlivesASave) {
    const std::wstring omega = L"Ωμέγα ok";
    // One program that may have stored the text, given as the function that stores it under a
    // name, together with the text the window must show afterwards.
    struct Writer {
        const char* what;
        std::function<void(const char* name)> write;
        std::wstring read;  // what the window shows, and what the exit keeps
    };
    // The cases differ in what is stored beside the text: nothing, a companion named with .UTF16
    // that fits it, or one that does not. A companion counts only if its 8-bit form equals the
    // stored text and that text is not itself exact.
    const Writer writers[] = {
        {"a Unicode writer", [&](const char* name) { PutWide(name, REG_SZ, Wide(omega) + Wide({L"", 1})); }, omega},
        {"a Unicode writer, expandable and without its zero",
         [](const char* name) { PutWide(name, REG_EXPAND_SZ, Wide(L"%x% ☃")); }, L"%x% ☃"},
        {"an ANSI writer", [](const char* name) { Put(name, REG_SZ, Sz("\xCF\xF0\xE8\xE2\xE5\xF2")); }, L"Привет"},
        {"the previous version, with its companion",
         [&](const char* name) {
             Put(name, REG_SZ, Sz("????? ok"));
             PutWide((std::string(name) + ".UTF16").c_str(), REG_BINARY, Wide(omega));
         },
         omega},
        {"a companion that no longer matches the text",
         [&](const char* name) {
             Put(name, REG_SZ, Sz("????? changed"));
             PutWide((std::string(name) + ".UTF16").c_str(), REG_BINARY, Wide(omega));
         },
         L"????? changed"},
        {"a Unicode writer after the previous version: the text, not the companion",
         [&](const char* name) {
             PutWide(name, REG_SZ, Wide(L"Ψμέγα ok") + Wide({L"", 1}));
             PutWide((std::string(name) + ".UTF16").c_str(), REG_BINARY, Wide(omega));
         },
         L"Ψμέγα ok"},
    };
    // The same writers are tried on a value of the main window and on one of the text settings
    // window, each with the box that shows it.
    const std::pair<const char*, std::function<std::wstring()>> values[] = {
        {"Text", [] { return Program().main->FrameTextEdit.Text(); }},
        {"TextFileName", [] { return Program().textSettings->TextFileEdit.Text(); }},
    };
    for (const Writer& w : writers) {
        for (const auto& [name, shown] : values) {
            SCOPED_TRACE(std::string(w.what) + ", " + name);
            ClearSettings();
            w.write(name);
            Start();
            EXPECT_TRUE(TakeErrors().empty());
            EXPECT_EQ(shown(), w.read);
            Exit();
            // After the exit the value is a plain text with its terminating zero, even where it
            // was stored as expandable or without one.
            EXPECT_EQ(StoredAt(Reading::Wide, name), (Stored{REG_SZ, Wide(w.read) + Wide({L"", 1})})) << "kept exactly";
            // The system derives the 8-bit reading from the wide text, so older readers still find
            // a text of the expected form under the same name.
            EXPECT_EQ(AllValues()[name], (Stored{REG_SZ, Sz(ui::ToAnsi(w.read))})) << "the ANSI form for ANSI readers";
            EXPECT_FALSE(StoredAt(Reading::Wide, (std::string(name) + ".UTF16").c_str())) << "no companion after a save";
            // With the companion gone, a second start shows that the value alone carries the exact
            // text.
            Start();
            EXPECT_EQ(shown(), w.read) << "the next start";
            Exit();
        }
    }
}

TEST_F(RegistrySettings, KindsAndLengthsAreTheAnsiReadingsWhateverTheWideBytes) {
    // The rules read a value as the 8-bit functions report it; the program computes that form
    // from what the wide functions give, and it must be the system's own.
    const std::pair<DWORD, Bytes> kept[] = {
        {REG_SZ, Wide(L"Ωμέγα ok") + Wide({L"", 1})},
        {REG_SZ, Wide(L"12") + Wide({L"", 1})},
        {REG_SZ, Wide(L"1000") + Wide({L"", 1})},
        {REG_SZ, Wide(L"без нуля")},
        {REG_SZ, Wide(L"ab") + "c"},  // an odd last byte
        {REG_SZ, Wide(L"ab")},
        {REG_SZ, Wide(L"abc")},
        {REG_SZ, Wide(L"Ω")},
        {REG_SZ, Wide(L"a") + "c"},
        {REG_SZ, Wide(L"abcd") + "c"},
        {REG_SZ, Wide(L"ab\0") + "c"},
        {REG_EXPAND_SZ, Wide(L"ab")},
        {REG_MULTI_SZ, Wide(L"ab")},
        {REG_SZ, Wide({L"a\0b\0", 4})},
        {REG_SZ, ""},
        {REG_EXPAND_SZ, Wide(L"%x%\\日本") + Wide({L"", 1})},
        {REG_MULTI_SZ, Wide({L"ab\0Ω\0\0", 6})},
        {REG_BINARY, "\x01\x02\x03"},
        {REG_DWORD, Dword(-2)},
        {REG_NONE, "xy"},
    };
    for (const auto& [type, bytes] : kept) {
        SCOPED_TRACE(testing::PrintToString(Stored{type, bytes}));
        ClearSettings();
        // The bytes go in through the wide function unchanged, odd lengths and missing zeros
        // included, and the next line reads the same value back through the 8-bit one.
        PutWide("Value", type, bytes);
        const Stored ansi = StoredAt(Reading::Ansi, "Value").value_or(Stored{});
        EXPECT_EQ(ansi.type, type);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        // The program's own conversion gets the kind, the raw bytes and the code page, and has to
        // agree with the system's reading of the same value. The rules on kinds and lengths depend
        // on that length: three bytes or five decide which message a user sees.
        const std::string ours = settings::AnsiReading(type, {data, bytes.size()}, settings::SystemCodePage());
        // Whether Wine's 8-bit reading of a text without its terminating zero hands one over
        // changes from run to run for the same bytes, either way (seen with "без нуля" and with a
        // multi-string "ab" as the program's memory moved); the rest must match.
        if (ours == ansi.bytes + '\0' || ours + '\0' == ansi.bytes) continue;
        EXPECT_EQ(ours, ansi.bytes);
    }
}

TEST_F(RegistrySettings, AKeyThatCannotBeOpenedLoadsDefaultsAndTakesNothing) {
    PutAll(kUserChoices);
    // AllValues calls the system directly and not through the seam, so the refusal set next stops
    // the program alone and the test can still see what is stored.
    auto before = AllValues();
    // Set before the start so that loading meets it, and left on so that the save at exit meets it
    // too.
    registry.refuseOpen = true;
    Start();
    EXPECT_TRUE(TakeErrors().empty()) << "no message";
    EXPECT_TRUE(Program().main->TextRB.Checked()) << "every value counts as absent";
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"1000");
    EXPECT_EQ(Program().textPosition->HAlignCB.ItemIndex(), 3);
    EXPECT_EQ(Program().pictPosition->MarkedCell(), 5);
    Program().main->FrameTextEdit.SetText(L"not kept");
    Exit();
    EXPECT_TRUE(TakeErrors().empty()) << "no message";
    EXPECT_EQ(AllValues(), before) << "nothing is written";
}

TEST_P(Settings, NoMarkedCellSavesAsZeroAndLoadsBackAsNone) {
    Put("PictPos", REG_DWORD, Dword(12));
    Start();
    // There is no cell 12, so no cell is marked, which reads as 0. The exit then stores 0 in place
    // of the 12.
    EXPECT_EQ(Program().pictPosition->MarkedCell(), 0);
    Exit();
    EXPECT_EQ(AllValues()["PictPos"], (Stored{REG_DWORD, Dword(0)}));
    Start();
    EXPECT_EQ(Program().pictPosition->MarkedCell(), 0);
    // Clicking a cell when none was marked must work like moving the mark.
    Program().pictPosition->SpeedButtonClick(Program().pictPosition->CellButton3);
    Exit();
    EXPECT_EQ(AllValues()["PictPos"], (Stored{REG_DWORD, Dword(3)}));
}

TEST_P(Settings, ChoicesSurviveARestart) {
    Start();
    // Both radio buttons are set by hand, so the test does not depend on one clearing the other
    // when changed by code.
    Program().main->PictRB.SetChecked(true);
    Program().main->TextRB.SetChecked(false);
    Program().main->FrameTextEdit.SetText(L"Съешь ещё этих мягких булок");
    Program().main->PictPathEdit.SetText(L"C:\\Картинки\\кот.jpg");
    Program().main->IntervalEdit.SetValue(2500);
    Program().main->DurationEdit.SetValue(17);
    // The height of -16 is 12 points at 96 pixels per inch. It is chosen to be a whole number of
    // points, because the store keeps points and not pixels.
    Program().main->FontDialog.Font = ui::FontDesc{L"Courier New", -16, 0x00FF00, 0x05, ui::kDefaultCharset};
    Program().textPosition->HAlignCB.SetItemIndex(2);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    Program().textSettings->IsBackGroundCheck.SetChecked(false);
    Program().textSettings->ColorShape.SetBrushColor(0x00123456);
    Program().textSettings->TextFileCheck.SetChecked(true);
    Program().textSettings->TextFileEdit.SetText(L"D:\\строки.txt");
    Program().pictPosition->SpeedButtonClick(Program().pictPosition->CellButton7);
    Program().pictPosition->FitToScreenRB.SetChecked(false);
    Program().pictPosition->OwnSizeRB.SetChecked(true);
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Program().pictSettings->PictFolderEdit.SetText(L"E:\\Снимки\\");
    Exit();
    // Each choice above differs from the default, so a value that was lost on the way cannot pass
    // by looking like the value of a fresh start.
    Start();
    EXPECT_TRUE(Program().main->PictRB.Checked());
    EXPECT_FALSE(Program().main->TextRB.Checked());
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"Съешь ещё этих мягких булок");
    EXPECT_EQ(Program().main->PictPathEdit.Text(), L"C:\\Картинки\\кот.jpg");
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"2500");
    // The timer has to be set from the loaded interval as well; a box alone showing 2500 would
    // leave the frames coming once a second.
    EXPECT_EQ(Program().main->MainTimer.Interval(), 2500u);
    EXPECT_EQ(Program().main->DurationEdit.Text(), L"17");
    EXPECT_EQ(Program().main->FontDialog.Font,
              (ui::FontDesc{L"Courier New", -16, 0x00FF00, 0x05, ui::kDefaultCharset}));
    EXPECT_EQ(Program().textPosition->HAlignCB.ItemIndex(), 2);
    EXPECT_EQ(Program().textPosition->VAlignCB.ItemIndex(), 0);
    EXPECT_FALSE(Program().textSettings->IsBackGroundCheck.Checked());
    EXPECT_EQ(Program().textSettings->ColorShape.BrushColor(), 0x00123456u);
    EXPECT_TRUE(Program().textSettings->TextFileCheck.Checked());
    EXPECT_EQ(Program().textSettings->TextFileEdit.Text(), L"D:\\строки.txt");
    EXPECT_EQ(Program().pictPosition->MarkedCell(), 7);
    EXPECT_TRUE(Program().pictPosition->OwnSizeRB.Checked());
    EXPECT_FALSE(Program().pictPosition->FitToScreenRB.Checked());
    EXPECT_TRUE(Program().pictSettings->UsedFolderCheckBox.Checked());
    EXPECT_EQ(Program().pictSettings->PictFolderEdit.Text(), L"E:\\Снимки\\");
}

TEST_P(Settings, WholePointSizesSurviveAndBoxesSaveTheirUnclampedValue) {
    // Sizes that do not give whole pixels are among them. At 96 pixels per inch 11 points are
    // 14.67 pixels, rounded to 15, and 15 pixels are 11.25 points, rounded back to 11. Without
    // rounding both ways a font would shrink or grow from start to start.
    for (int points : {8, 9, 11, 12, 32, 72}) {
        ClearSettings();
        Start();
        Program().main->FontDialog.Font.height = settings::HeightFromPointSize(points, ui::ScreenPixelsPerInch());
        int height = Program().main->FontDialog.Font.height;
        Exit();
        EXPECT_EQ(AllValues()["FontSize"], (Stored{REG_DWORD, Dword(points)}));
        Start();
        // The height is compared as well as the stored points, so that the way back from points to
        // pixels is covered too.
        EXPECT_EQ(Program().main->FontDialog.Font.height, height) << points << " pt";
        Exit();
    }
    // A box being typed into saves what it reads: the number unclamped, the minimum for no number.
    Start();
    Program().main->IntervalEdit.SetText(L"12000");
    Program().main->DurationEdit.SetText(L"");
    Exit();
    // 12000 is above the 9999 a load would allow. It is stored as typed, and the range is applied
    // when it is read again.
    EXPECT_EQ(AllValues()["Interval"], (Stored{REG_DWORD, Dword(12000)}));
    // The emptied box holds no number, so the lowest duration is stored and not a zero.
    EXPECT_EQ(AllValues()["Long"], (Stored{REG_DWORD, Dword(1)}));
}

TEST_F(RegistrySettings, AValueThatCannotBeWrittenStopsThatWindowsSave) {
    Start();
    // Set after the start, so the loading is undisturbed and the refusal falls on the save at
    // exit. Long comes after Interval and before FontName in its window's list.
    registry.refused = L"Long";
    Exit();
    auto shown = TakeErrors();
    // One message and not one per value left unsaved: the window gives up at the first refusal.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"Failed to set data for 'Long'");
    auto values = AllValues();
    EXPECT_TRUE(values.count("Interval")) << "values before the failing one are written";
    EXPECT_FALSE(values.count("Long"));
    EXPECT_FALSE(values.count("FontName")) << "values after the failing one are not";
    EXPECT_TRUE(values.count("GTextAlign")) << "the other windows still save theirs";
    EXPECT_TRUE(values.count("TextFileName"));
    EXPECT_TRUE(values.count("PictFolderPath"));
}

TEST_F(RegistrySettings, TheEndOfTheSessionSavesEveryWindowOnce) {
    Start();
    Program().main->Show();
    Program().main->FrameTextEdit.SetText(L"до выхода из системы");
    registry.written.clear();
    // Kept in a variable because the window is destroyed by the end of the session, and the handle
    // is still needed to check that.
    HWND main = Program().main->Handle();
    // A zero answer would tell Windows that the program objects to the end of the session, so the
    // reply must be non-zero.
    EXPECT_TRUE(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
    SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    // Every top-level window is told; the values are written once all the same.
    for (ui::TForm* form : ui::Application::Instance().Forms())
        if (form->Handle()) SendMessageW(form->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    // The save does not wait for the program's usual exit: the process may be ended soon after
    // WM_ENDSESSION returns, so the values must be stored and the window gone by now.
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(AllValues()["Text"], (Stored{REG_SZ, Sz(ui::ToAnsi(L"до выхода из системы"))}));
    // Counted before the ordinary exit below, which must add nothing to it.
    const int afterSession = static_cast<int>(registry.written.size());
    EXPECT_GE(afterSession, static_cast<int>(kFirstStartValues.size()));
    RunLoopAtMost(20);  // the loop ends by itself
    Exit();
    EXPECT_EQ(static_cast<int>(registry.written.size()), afterSession) << "nothing is saved a second time";
}

// The top-level windows that start hidden get their controls' windows only when first shown;
// what the start loaded into them must be what those windows then show.
TEST_P(Settings, AHiddenWindowShowsTheLoadedValuesOnceItsControlsGetTheirWindows) {
    PutAll(kUserChoices);
    // The modifier flags go in the high byte and the virtual key in the low one. The hotkey
    // control answers HKM_GETHOTKEY in the same layout, so the stored number can be compared with
    // its reply directly.
    const int hotKey = (dialogs::kHotKeyControl | dialogs::kHotKeyAlt) << 8 | VK_F11;
    for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{
             {"FrameMethod", 1}, {"AllMonitors", 1}, {"HotKey", hotKey}, {"RandomOrder", 1}, {"QuietFullScreen", 1}})
        Put(name, REG_DWORD, Dword(value));
    Start();
    ASSERT_TRUE(TakeErrors().empty());
    // Lists the direct children from the top of the stacking order down, which is the order
    // compared at the end of the test.
    auto children = [](HWND parent) {
        std::vector<HWND> found;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) found.push_back(h);
        return found;
    };
    EXPECT_FALSE(children(Program().main->Handle()).empty()) << "the main window is whole from the start";
    const std::vector<ui::TForm*> hidden = {Program().help,         Program().textPosition, Program().textSettings,
                                            Program().pictPosition, Program().pictSettings, Program().selectFolder,
                                            Program().options};
    for (ui::TForm* form : hidden) {
        // Asking a form for its own handle must not make its controls, or this check would bring
        // about the windows it expects to be absent.
        EXPECT_TRUE(children(form->Handle()).empty()) << ui::ToAnsi(form->Name());
        EXPECT_FALSE(form->ControlsMadeYet());
    }

    // These four readers ask the window itself by message. The object would report the loaded
    // value even if it had never been handed on to the window.
    auto check = [](HWND h) { return std::to_wstring(SendMessageW(h, BM_GETCHECK, 0, 0)); };
    auto text = [](HWND h) { return WindowText(h); };
    auto selected = [](HWND h) { return std::to_wstring(SendMessageW(h, CB_GETCURSEL, 0, 0)); };
    auto hotKeyOf = [](HWND h) { return std::to_wstring(LOWORD(SendMessageW(h, HKM_GETHOTKEY, 0, 0))); };
    struct Case {
        ui::Control& control;
        std::function<std::wstring(HWND)> read;  // the window's own state, not the object's
        std::wstring shown;
    };
    const Case cases[] = {
        {Program().textPosition->HAlignCB, selected, L"0"},
        {Program().textPosition->VAlignCB, selected, L"2"},
        {Program().textSettings->IsBackGroundCheck, check, L"0"},
        {Program().textSettings->TextFileCheck, check, L"1"},
        {Program().textSettings->TextFileEdit, text, L"D:\\lines.txt"},
        {Program().pictPosition->OwnSizeRB, check, L"1"},
        {Program().pictPosition->FitToScreenRB, check, L"0"},
        {Program().pictSettings->UsedFolderCheckBox, check, L"1"},
        {Program().pictSettings->PictFolderEdit, text, L"E:\\photos\\"},
        {Program().options->ScreenCopyRB, check, L"0"},
        {Program().options->OverlayRB, check, L"1"},
        {Program().options->PrimaryMonitorRB, check, L"0"},
        {Program().options->AllMonitorsRB, check, L"1"},
        {Program().options->QuietFullScreenCheck, check, L"1"},
        {Program().options->RandomOrderCheck, check, L"1"},
        {Program().options->TrayIconCheck, check, L"0"},
        {Program().options->HotKeyEdit, hotKeyOf, std::to_wstring(hotKey)},
    };
    // Nothing shows the forms in this test; asking a control for its handle is what gives it its
    // window. The message then reads the state that window was created with.
    for (const Case& c : cases) EXPECT_EQ(c.read(c.control.Handle()), c.shown) << ui::ToAnsi(c.control.Text());

    // Every form's controls now have windows, made in the order they were created: the
    // keyboard order and the stacking are the design's.
    for (ui::TForm* form : hidden) {
        SCOPED_TRACE(ui::ToAnsi(form->Name()));
        // The cases above do not touch a control of the help or folder window, so the call is made
        // for every hidden form before the order is looked at.
        form->MakeControls();
        std::vector<HWND> made;
        for (ui::Control* c : form->CreationOrder()) made.push_back(c->Handle());
        std::vector<HWND> stacked;
        // A form may have child windows that are not in its own list of controls, so these are
        // left out before the two orders are compared.
        for (HWND h : children(form->Handle()))
            if (std::find(made.begin(), made.end(), h) != made.end()) stacked.push_back(h);
        EXPECT_EQ(stacked, made);
    }
    Exit();
    EXPECT_TRUE(TakeErrors().empty());
}

// What only a portable copy's file has: its text, a file that cannot be used, and its write.
class PortableSettings : public StoredSettings {
protected:
    PortableSettings() : StoredSettings(Store::File) {}
    // Builds the expected message from the program's own text resources, so the tests do not
    // repeat wording that may change or be translated.
    static std::wstring Told(resources::TextId id, std::initializer_list<resources::FormatArg> args) {
        return ui::Text(id, args);
    }
};

TEST_F(PortableSettings, TheFileIsUtf8TextAUserCanReadAndEdit) {
    Start();
    Program().main->FrameTextEdit.SetText(L"Ωμέγα \"ok\" ☃");
    Program().textSettings->TextFileEdit.SetText(L"D:\\日本\\行.txt");
    Exit();
    const std::string text = ReadBytes(SettingsFilePath());
    // Each sample is searched for with the line breaks around it, so it must be a whole line.
    // Quotes and backslashes are escaped in texts, and numbers are written signed: the colour
    // 0xFF000008 reads as -16777208.
    for (const char* line : {"\r\nText=\"Ωμέγα \\\"ok\\\" ☃\"\r\n", "\r\nTextFileName=\"D:\\\\日本\\\\行.txt\"\r\n",
                             "\r\nInterval=1000\r\n", "\r\nFontColor=-16777208\r\n", "\r\nFontStyle=hex:00\r\n",
                             "\r\nPictPath=\"Изображение не выбрано\"\r\n", "\r\n[Vistrel]\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // A user's edit, with spaces, a comment and a hexadecimal colour, is read as written.
    std::string edited = text + "; mine\r\n";
    // The text must be present first; replacing at npos would throw. The ASSERT leaves only this
    // lambda, so a missing line is reported and the test goes on.
    auto replace = [&](const std::string& from, const std::string& to) {
        ASSERT_NE(edited.find(from), std::string::npos) << from;
        edited.replace(edited.find(from), from.size(), to);
    };
    replace("\r\nInterval=1000\r\n", "\r\nInterval=2500\r\n");
    // One edit tries several liberties at once: leading blanks, blanks around the equals sign, a
    // hexadecimal number, a trailing tab and a line that ends without a carriage return.
    replace("\r\nTextBackColor=16777215\r\n", "\r\n  TextBackColor = 0x00123456 \t\n");
    WriteBytes(SettingsFilePath(), edited.data(), edited.size());
    Start();
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"2500");
    EXPECT_EQ(Program().textSettings->ColorShape.BrushColor(), 0x00123456u);
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"Ωμέγα \"ok\" ☃");
}

TEST_F(PortableSettings, AFileThatCannotBeReadOrIsDamagedIsToldOnceAndKeptAsItWas) {
    struct Case {
        const char* what;
        std::string bytes;
        std::function<std::wstring()> told;
    };
    const std::string good = settings::WriteSettingsFile({{u"Interval", {REG_DWORD, Dword(2500)}}});
    // The first three files have a line that cannot be read, the last one is good but held by
    // someone else. The UTF-16 bytes need an explicit length of 14 because of the zeros in them,
    // and the literal is split before the 1 so that \0 and 1 are not read as one octal escape.
    const Case cases[] = {
        {"a line that is no value", good + "Long 40\r\n",
         [] { return Told(resources::TextId::SettingsFileDamaged, {SettingsFilePath(), 7}); }},
        {"a text in the ANSI code page", "Text=\"\xCF\xF0\xE8\xE2\xE5\xF2\"\r\n",
         [] { return Told(resources::TextId::SettingsFileDamaged, {SettingsFilePath(), 1}); }},
        {"a UTF-16 file", std::string("\xFF\xFEL\0o\0n\0g\0=\0" "1\0", 14),
         [] { return Told(resources::TextId::SettingsFileDamaged, {SettingsFilePath(), 1}); }},
        {"a file another program holds", good,
         [] { return Told(resources::TextId::SettingsFileUnreadable, {SettingsFilePath()}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(SettingsFilePath(), c.bytes.data(), c.bytes.size());
        ui::UniqueFile held;
        // Only the last case uses the good bytes unchanged, so the comparison picks it out. The
        // handle shares nothing, which keeps the program from opening the file.
        if (c.bytes == good)
            held.Reset(CreateFileW(SettingsFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        Start();
        // Let go before the exit on purpose. The file could now be written again, so its staying
        // the same shows that the program holds back because the load failed.
        held.Reset();
        EXPECT_EQ(TakeErrors(), std::vector<std::wstring>{c.told()}) << "once, naming the file";
        // The damaged file does contain an interval of 2500, but none of its values are used once
        // a line cannot be read.
        EXPECT_EQ(Program().main->IntervalEdit.Text(), L"1000") << "the defaults";
        // Gives the exit something it would normally save, so an untouched file is not just the
        // result of nothing having changed.
        Program().main->FrameTextEdit.SetText(L"changed");
        Exit();
        EXPECT_TRUE(TakeErrors().empty()) << "told once";
        EXPECT_EQ(ReadBytes(SettingsFilePath()), c.bytes) << "the file is not lost";
        EXPECT_EQ(portable.replaces, 0);
    }
}

TEST_F(PortableSettings, AReadOnlyFileIsReadToldOnceAndNeverWritten) {
    struct Case {
        const char* what;
        std::function<void(PortableProgram&)> protect;
    };
    // Two ways of being read-only: the attribute on the real file, and a medium that refuses
    // writing, which the test can only imitate through the seam.
    const Case cases[] = {
        {"the read-only attribute",
         [](PortableProgram&) { SetFileAttributesW(SettingsFilePath().c_str(), FILE_ATTRIBUTE_READONLY); }},
        {"a write-protected medium", [](PortableProgram& p) { p.writeAccess = ERROR_WRITE_PROTECT; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSettings();
        // Takes back the refusal of the case before, so that the value below can be stored.
        portable.writeAccess = 0;
        PutWide("Interval", REG_DWORD, Dword(2500));
        const std::string before = ReadBytes(SettingsFilePath());
        // Protection comes after the value is stored and before the start, as the program is to
        // find the file already read-only.
        c.protect(portable);
        Start();
        EXPECT_EQ(TakeErrors(), std::vector<std::wstring>{Told(resources::TextId::SettingsFileReadOnly, {SettingsFilePath()})});
        EXPECT_EQ(Program().main->IntervalEdit.Text(), L"2500") << "its values are read";
        Program().main->IntervalEdit.SetValue(3000);
        Exit();
        EXPECT_TRUE(TakeErrors().empty()) << "told once";
        EXPECT_EQ(ReadBytes(SettingsFilePath()), before);
        EXPECT_EQ(portable.replaces, 0) << "never written";
        // Without this the attribute would stay on the file, and the next round could not clear or
        // rewrite it.
        SetFileAttributesW(SettingsFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(PortableSettings, AWriteThatStopsHalfWayLeavesTheOldFile) {
    struct Case {
        const char* what;
        // Arranges the failure. It gets the old contents by reference, and the replaced write
        // function keeps that reference, so the string has to live until the exit is over.
        std::function<void(PortableProgram&, std::string&)> fail;  // given the file as it was
    };
    const Case cases[] = {
        {"the disk fills half-way; at that moment the file is still the old one",
         [](PortableProgram& p, std::string& old) {
             p.write = [&old](HANDLE file, const void* data, DWORD size, DWORD* written) {
                 // Writes the first half through the real call, bypassing the seam, so that a part
                 // of the new file is truly on the disk when the failure is reported. The old
                 // contents must still be readable then, so the new ones cannot be going into the
                 // same file.
                 settings::SettingsFileCalls::System().Write(file, data, size / 2, written);
                 EXPECT_EQ(ReadBytes(SettingsFilePath()), old) << "mid-write";
                 SetLastError(ERROR_DISK_FULL);
                 return FALSE;
             };
         }},
        {"the new file cannot take the old one's place", [](PortableProgram& p, std::string&) { p.failReplace = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSettings();
        // A fresh object takes away the failing write or replace of the round before, along with
        // its counters.
        portable = {};
        PutWide("Interval", REG_DWORD, Dword(2500));
        std::string old = ReadBytes(SettingsFilePath());
        Start();
        ASSERT_TRUE(TakeErrors().empty());
        Program().main->IntervalEdit.SetValue(3000);
        // Set after the start, so loading works normally and the failure meets the save at exit.
        c.fail(portable, old);
        Exit();
        EXPECT_EQ(TakeErrors(), std::vector<std::wstring>{Told(resources::TextId::SettingsFileNotWritten, {SettingsFilePath()})})
            << "told once, though every window saves";
        EXPECT_EQ(ReadBytes(SettingsFilePath()), old);
        // INVALID_FILE_ATTRIBUTES means there is no such file: the save has to remove its
        // temporary file after a failure.
        EXPECT_EQ(GetFileAttributesW((SettingsFilePath() + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES)
            << "no half-written file left beside it";
        // Also needed because the write function refers to the local string of this round, which
        // is about to go.
        portable = {};
        Start();
        EXPECT_EQ(Program().main->IntervalEdit.Text(), L"2500");
        Exit();
    }
    // What a crash mid-write leaves, a half-written file beside the settings, is written over by
    // the next save; the settings are read from the old file meanwhile.
    const std::string half = settings::WriteSettingsFile({{u"Interval", {REG_DWORD, Dword(4000)}}}).substr(0, 150);
    WriteBytes(SettingsFilePath() + L".tmp", half.data(), half.size());
    Start();
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"2500");
    // This save must succeed with the leftover file in its way, and use up that name: the check at
    // the end finds no .tmp file.
    Program().main->IntervalEdit.SetValue(3500);
    Exit();
    EXPECT_EQ(*StoredAt(Reading::Wide, "Interval"), (Stored{REG_DWORD, Dword(3500)}));
    EXPECT_EQ(GetFileAttributesW((SettingsFilePath() + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PortableSettings, ValuesOfOtherNamesInTheFileAreKept) {
    // A newer version's values, or a user's, stay where they stand when this one saves.
    PutWide("FromANewerVersion", REG_SZ, Wide(L"keep me") + Wide({L"", 1}));
    Start();
    Exit();
    // The foreign value was in the file first and has to stay first. The program's own values are
    // added after it and do not push it to the end.
    EXPECT_EQ(FileValues().front().name, u"FromANewerVersion");
    EXPECT_EQ(*StoredAt(Reading::Wide, "FromANewerVersion"), (Stored{REG_SZ, Wide(L"keep me") + Wide({L"", 1})}));
}

// ---- a settings file saved from the options window and loaded back ----

// The options window opened from the main window's menu as a user would, one of its file
// buttons pressed and the file dialog given `file`; then Cancel.
void ThroughOptionsFile(ui::Button TOptionsForm::*button, const std::wstring& file) {
    Program().main->Show();
    int step = 0;
    // The first function opens the options window and does not return until that window closes.
    // The second is called again and again in the meantime and carries the steps on until it
    // returns true.
    WhileModal([] { SendMessageW(Program().main->Handle(), WM_SYSCOMMAND, TMainForm::kOptionsCommand, 0); },
               [&] {
                   TOptionsForm& f = *Program().options;
                   if (!f.Visible()) return false;
                   const std::vector<HWND> dialogs = ThreadDialogs();
                   if (step == 0) {
                       // Posted and not sent: the click opens the file dialog, and a sent message
                       // would not return until that dialog had closed, so the later steps could
                       // not run.
                       PostMessageW((f.*button).Handle(), BM_CLICK, 0, 0);
                       step = 1;
                   } else if (step == 1 && !dialogs.empty()) {
                       // The explorer-style dialog takes a typed name through its file-name box.
                       SendMessageW(dialogs.front(), CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(file.c_str()));
                       // The name is put in under both control ids, as the file-name box can be a
                       // combo box or a plain edit box, depending on the dialog.
                       SetDlgItemTextW(dialogs.front(), edt1, file.c_str());
                       PostMessageW(dialogs.front(), WM_COMMAND, IDOK, 0);
                       step = 2;
                   } else if (step == 2 && dialogs.empty()) {
                       // Pressed only after the file dialog has gone, so the import or export is
                       // finished by then. Closing with Cancel also checks that the loaded values
                       // are not rolled back.
                       SendMessageW(f.CancelButton.Handle(), BM_CLICK, 0, 0);
                       return true;
                   }
                   return false;
               });
    Pump();
}

// A file of the test's own beside the others, with a name outside the ANSI code page.
std::wstring TransferFile() {
    // The process id keeps parallel runs from sharing the file. The tests that use it delete it
    // themselves, since it lies outside the folder that the fixture removes.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"Vistrel настройки Ω " + std::to_wstring(GetCurrentProcessId()) + L".ini";
}

TEST_P(Settings, ExportThenImportGivesTheSameValues) {
    const std::wstring file = TransferFile();
    // A file left from a run that was broken off must not be taken for the one exported here.
    DeleteFileW(file.c_str());
    Start();
    Program().main->PictRB.SetChecked(true);
    Program().main->TextRB.SetChecked(false);
    Program().main->FrameTextEdit.SetText(L"Ωμέγα \"ok\" ☃ Съешь");
    Program().main->IntervalEdit.SetValue(2500);
    Program().main->FontDialog.Font = ui::FontDesc{L"Courier New", -16, 0x00FF00, 0x05, ui::kDefaultCharset};
    Program().textPosition->HAlignCB.SetItemIndex(2);
    Program().textSettings->ColorShape.SetBrushColor(0x00123456);
    Program().textSettings->TextFileEdit.SetText(L"D:\\日本\\行.txt");
    Program().pictPosition->SpeedButtonClick(Program().pictPosition->CellButton7);
    Program().pictSettings->PictFolderEdit.SetText(L"E:\\Снимки ☃ Ω\\");
    Program().options->RandomOrderCheck.SetChecked(true);
    Program().options->OpacityEdit.SetValue(55);
    // Exported while the program is still running, so the file has to show the values in the
    // windows and not the ones last stored.
    ThroughOptionsFile(&TOptionsForm::ExportButton, file);
    EXPECT_TRUE(TakeErrors().empty());
    Exit();
    const auto saved = AllValues();
    const settings::SettingsFileText exported = settings::ParseSettingsFile(ReadBytes(file));
    // 0 means that no line was damaged; lines are counted from 1.
    EXPECT_EQ(exported.damagedLine, 0u);
    EXPECT_EQ(exported.values.size(), kFirstStartValues.size()) << "every stored value";
    EXPECT_EQ(exported.values.front().name, u"ConnectType") << "in the windows' order of creation";

    // Starting again from an empty store makes sure that what appears next comes from the file
    // alone.
    ClearSettings();
    Start();
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"1000");
    ThroughOptionsFile(&TOptionsForm::ImportButton, file);
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"2500") << "at once";
    EXPECT_EQ(Program().main->MainTimer.Interval(), 2500u);
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"Ωμέγα \"ok\" ☃ Съешь");
    EXPECT_TRUE(Program().options->RandomOrder()) << "Cancel after a load keeps what was loaded";
    Exit();
    // Everything is compared in its stored form, so values with no check of their own above, such
    // as the opacity and the font, are covered here.
    EXPECT_EQ(AllValues(), saved);
    DeleteFileW(file.c_str());
}

TEST_F(RegistrySettings, AnImportChecksEachValueAsAStartDoesAndKeepsWhatItRefuses) {
    const std::wstring file = TransferFile();
    // Interval has the wrong kind and FontStyle one byte too many, so both are refused. Long,
    // GTextAlign, RandomOrder and PictPos have the right kind with odd numbers and are taken by
    // the same rules as at a start. The unknown name is passed over without a word.
    const std::string text =
        "[Vistrel]\r\nText=\"Ωμέγα\"\r\nInterval=\"12\"\r\nLong=100000\r\nFontStyle=hex:01,02\r\n"
        "GTextAlign=7\r\nRandomOrder=5\r\nPictPos=12\r\nFromANewerVersion=1\r\n";
    WriteBytes(file, text.data(), text.size());
    Start();
    // Both values are moved off their defaults first, so that keeping the present value can be
    // told from falling back to 1000 and to no style.
    Program().main->IntervalEdit.SetValue(2500);
    Program().main->FontDialog.Font.style = 0x04;
    ThroughOptionsFile(&TOptionsForm::ImportButton, file);
    // One message names the file and lists the refused values, one per line. Unlike at a start, a
    // refused value does not stop the ones after it: Long follows Interval and is still taken.
    EXPECT_EQ(TakeErrors(), std::vector<std::wstring>{ui::Text(resources::TextId::ImportSkipped, {file}) +
                                                       L"\nInvalid data type for 'Interval'"
                                                       L"\nInvalid data type for 'FontStyle'"});
    EXPECT_EQ(Program().main->FrameTextEdit.Text(), L"Ωμέγα");
    EXPECT_EQ(Program().main->IntervalEdit.Text(), L"2500") << "refused: kept";
    EXPECT_EQ(Program().main->FontDialog.Font.style, 0x04) << "refused: kept";
    EXPECT_EQ(Program().main->DurationEdit.Text(), L"250") << "taken, and brought into its range";
    EXPECT_EQ(Program().textPosition->HAlignCB.ItemIndex(), -1);
    EXPECT_EQ(Program().pictPosition->MarkedCell(), 0);
    EXPECT_TRUE(Program().options->RandomOrder());

    // A damaged file or one that is not there changes nothing.
    const std::string damaged = "[Vistrel]\r\nLong=5\r\nInterval 300\r\n";
    WriteBytes(file, damaged.data(), damaged.size());
    EXPECT_EQ(ErrorOf([&] { settings::ImportSettings(file); }), ui::Text(resources::TextId::ImportDamaged, {file, 3}));
    DeleteFileW(file.c_str());
    EXPECT_EQ(ErrorOf([&] { settings::ImportSettings(file); }), ui::Text(resources::TextId::ImportUnreadable, {file}));
    EXPECT_EQ(Program().main->DurationEdit.Text(), L"250");
    const std::wstring nowhere = L"C:\\no folder Ω\\Vistrel.ini";
    EXPECT_EQ(ErrorOf([&] { settings::ExportSettings(nowhere); }),
              ui::Text(resources::TextId::ExportNotWritten, {nowhere}));
}

TEST_F(RegistrySettings, AValueImportedAfterADamagedLoadIsSavedAsItStands) {
    // The damaged Interval keeps Long from loading (stored 17, held at its default 40): a file
    // that says 40 is what the user now wants, and the exit saves it.
    PutAll(kUserChoices);
    Put("Interval", REG_SZ, Sz("12"));
    const std::wstring file = TransferFile();
    const std::string text = "[Vistrel]\r\nLong=40\r\n";
    WriteBytes(file, text.data(), text.size());
    Start();
    EXPECT_EQ(TakeErrors().size(), 1u);
    // The result holds the refused values; empty means the file was taken whole.
    EXPECT_TRUE(settings::ImportSettings(file).empty());
    Exit();
    // The imported 40 equals what the box already showed, so comparing the box with its default
    // would find no change, and the stored 17 would survive. The import itself has to count as the
    // user's choice.
    EXPECT_EQ(AllValues()["Long"], (Stored{REG_DWORD, Dword(40)}));
    EXPECT_EQ(AllValues()["FontName"], (Stored{REG_SZ, Sz("Courier New")})) << "the others still kept";
    DeleteFileW(file.c_str());
}

TEST_F(PortableSettings, TheOptionsWindowSaysWhereTheValuesAreKeptAndThatTheStartWithWindowsIsNot) {
    Start();
    TOptionsForm& f = *Program().options;
    EXPECT_EQ(f.StoreLabel.Text(), ui::Text(resources::TextId::OptionsSettingsInFile));
    f.AutoStartCheck.SetChecked(true);
    // The click handler is called directly, since the label is brought up to date there.
    f.AutoStartCheck.OnClick();
    EXPECT_EQ(f.StoreLabel.Text(), std::wstring(ui::Text(resources::TextId::OptionsSettingsInFile)) + L"\n" +
                                       std::wstring(ui::Text(resources::TextId::OptionsAutoStartInRegistry)));
    // Unticked again before the exit, so the program does not save a start with Windows for the
    // portable copy.
    f.AutoStartCheck.SetChecked(false);
    f.AutoStartCheck.OnClick();
    Exit();
    // The same program without its file.
    const std::wstring folder = std::exchange(PortableFolder(), std::wstring());
    Start();
    EXPECT_EQ(Program().options->StoreLabel.Text(), ui::Text(resources::TextId::OptionsSettingsInRegistry));
    Program().options->AutoStartCheck.SetChecked(true);
    Program().options->AutoStartCheck.OnClick();
    EXPECT_EQ(Program().options->StoreLabel.Text(), ui::Text(resources::TextId::OptionsSettingsInRegistry));
    Exit();
    // Has to run while the portable folder is still empty, as it then clears the registry. Putting
    // the folder back first would leave the key behind, and the fixture's final check would find
    // it.
    ClearSettings();
    PortableFolder() = folder;
}

// ---- values written as they change ----

// Every write through the registry's seam, when it came and whether a frame was being made.
struct TimedRegistry : settings::SystemRegistryCalls {
    // One write: the value's name, the time in milliseconds since the system started, and whether
    // it fell inside a frame, where a slow registry call could upset the timing.
    struct Write {
        std::string name;
        ULONGLONG at;
        bool inFrame;
    };
    std::vector<Write> writes;
    LSTATUS SetValue(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size) override {
        // The main window is tested first because a write can also come while the program is
        // starting or closing, when there is none.
        const bool inFrame = Program().main && Program().main->Flasher.InFrame();
        writes.push_back({ui::ToAnsi(name), GetTickCount64(), inFrame});
        return SystemRegistryCalls::SetValue(key, name, type, data, size);
    }
};

// Runs the program's messages for about `ms`.
void PumpFor(int ms) {
    // Waits with a timer inside the message loop. A plain sleep would hold up the program's own
    // timers, and with them the delayed writes and the frames that the tests wait for.
    ui::Timer wake;
    bool done = false;
    wake.OnTimer = [&] { done = true; };
    wake.SetInterval(static_cast<UINT>(ms));
    wake.SetEnabled(true);
    ui::Application::Instance().ProcessMessagesUntil([&] { return done; });
}

// Types text into the box with the keyboard's messages, a key every `gapMs` as a user types.
void TypeInto(HWND box, const std::wstring& text, int gapMs) {
    SetFocus(box);
    // Selects the old text so that the first character typed replaces it.
    SendMessageW(box, EM_SETSEL, 0, -1);
    for (wchar_t c : text) {
        SendMessageW(box, WM_CHAR, c, 0);
        // Messages are handled between two keys, so a write that does not wait for the typing to
        // end gets its chance to appear.
        PumpFor(gapMs);
    }
}

TEST_F(RegistrySettings, ATypedIntervalIsWrittenOnceWithinASecondAndNeverInsideAFrame) {
    TimedRegistry timed;
    // Takes the place of the fixture's recording registry for this test; the writes still reach
    // the system and can be read back.
    ui::ScopedCalls<settings::RegistryCalls> seam(timed);
    Start();
    Program().main->Show();
    Program().main->IntervalEdit.SetValue(300);  // frames come while the digits are typed
    // The first Start's warning, once confirmed, is a stored value of its own: kept before.
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    // Longer than the second a delayed write may take, so the confirmed warning and the interval
    // of 300 are stored before the list is cleared.
    PumpFor(1200);
    timed.writes.clear();
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(Program().main->Flasher.Running());
    // Four keys at 180 ms take about 0.7 seconds, long enough for a write in the middle of typing
    // to show.
    TypeInto(Program().main->IntervalEdit.Handle(), L"2500", 180);
    const ULONGLONG typed = GetTickCount64();
    PumpFor(2500);  // well past the second, so that a late or a second burst would be seen
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    std::ostringstream seen;
    // The cast turns the unsigned difference into a signed one, so a write that came before the
    // noted time is printed as a negative number.
    for (const auto& w : timed.writes) seen << w.name << " +" << static_cast<long long>(w.at - typed) << " ms; ";
    std::printf("registry writes for a typed interval of four digits: %zu (%s)\n", timed.writes.size(), seen.str().c_str());
    // One write for four keys: the passing values 2, 25 and 250 must not reach the registry.
    ASSERT_EQ(timed.writes.size(), 1u) << seen.str();
    EXPECT_EQ(timed.writes[0].name, "Interval");
    EXPECT_LE(timed.writes[0].at, typed + 1000) << "within a second of the last digit";
    EXPECT_FALSE(timed.writes[0].inFrame);
    EXPECT_EQ(AllValues()["Interval"], (Stored{REG_DWORD, Dword(2500)}));
    Exit();
}

// A value the program itself changes (a hotkey it could not register, a pick made by code) is
// written as the user's are.
TEST_F(RegistrySettings, AChangeMadeByCodeIsWrittenWithinASecond) {
    TimedRegistry timed;
    ui::ScopedCalls<settings::RegistryCalls> seam(timed);
    Start();
    Program().main->Show();
    Pump();
    timed.writes.clear();
    Program().textPosition->HAlignCB.SetItemIndex(0);
    // Clearing a hotkey that is not set changes no value, so the single write expected below must
    // be that of the text's position.
    Program().options->ClearHotKey();  // already none: nothing to write
    PumpFor(1200);
    ASSERT_EQ(timed.writes.size(), 1u);
    EXPECT_EQ(timed.writes[0].name, "GTextAlign");
    EXPECT_EQ(AllValues()["GTextAlign"], (Stored{REG_DWORD, Dword(0)}));
    Exit();
}

TEST_F(RegistrySettings, EveryWindowsChangeIsWrittenWithinASecondAndACancelledOneNever) {
    TimedRegistry timed;
    ui::ScopedCalls<settings::RegistryCalls> seam(timed);
    Start();
    Program().main->Show();
    Pump();
    // The pause is the promised second and a margin.
    auto settle = [] { PumpFor(1200); };
    // A change in each kind of window, as the user makes it: a click, a pick, typed text.
    SendMessageW(Program().main->PictRB.Handle(), BM_CLICK, 0, 0);
    TypeInto(Program().main->FrameTextEdit.Handle(), L"кадр", 30);
    SendMessageW(Program().textSettings->TextFileCheck.Handle(), BM_CLICK, 0, 0);
    settle();
    auto values = AllValues();
    EXPECT_EQ(values["ConnectType"], (Stored{REG_DWORD, Dword(0)}));
    EXPECT_EQ(values["Text"], (Stored{REG_SZ, Sz(ui::ToAnsi(L"кадр"))}));
    EXPECT_EQ(values["IsTextFile"], (Stored{REG_DWORD, Dword(1)}));
    // A set, because the order of the three writes is not part of the promise.
    std::set<std::string> names;
    for (const auto& w : timed.writes) names.insert(w.name);
    EXPECT_EQ(names, (std::set<std::string>{"ConnectType", "Text", "IsTextFile"})) << "only what changed";
    // The options window's choices count once confirmed: a cancelled one is never written.
    timed.writes.clear();
    int step = 0;
    WhileModal([] { Program().main->OptionsItemClick(); },
               [&] {
                   // The first call ticks the box, the later ones only wait. The change thus
                   // stands in the open window for longer than a delayed write takes, which would
                   // expose one that does not wait for OK.
                   if (step++ == 0) {
                       SendMessageW(Program().options->RandomOrderCheck.Handle(), BM_CLICK, 0, 0);
                       return false;
                   }
                   if (step < 150) return false;  // open longer than the write's wait
                   SendMessageW(Program().options->CancelButton.Handle(), BM_CLICK, 0, 0);
                   return true;
               });
    settle();
    EXPECT_TRUE(timed.writes.empty()) << timed.writes.size();
    // Confirmed, from the main window's button this time: written within a second of OK.
    step = 0;
    WhileModal([] { Program().main->OptionsButtonClick(); },
               [&] {
                   if (step++ == 0) {
                       // Cancel has put the box back, so the same click ticks it again and OK has
                       // a real change to confirm.
                       SendMessageW(Program().options->RandomOrderCheck.Handle(), BM_CLICK, 0, 0);
                       return false;
                   }
                   if (step < 150) return false;
                   SendMessageW(Program().options->OkButton.Handle(), BM_CLICK, 0, 0);
                   return true;
               });
    settle();
    // One write only: confirming the window must store the changed choice and not the whole list
    // of its values.
    ASSERT_EQ(timed.writes.size(), 1u);
    EXPECT_EQ(timed.writes[0].name, "RandomOrder");
    Exit();
}

}  // namespace
