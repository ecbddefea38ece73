// Runs the real program's start-up and shut-down around each test, on the real screen.
#pragma once
#include "../common/ErrorOf.h"
#include "FlasherCallsForTest.h"
#include "ScreenShot.h"

#include "app/Main.h"
#include "app/Startup.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/ValueRules.h"
#include "dialogs/OptionsForm.h"
#include "settings/Registry.h"
#include "settings/ValueStore.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Error.h"
#include "ui/Handles.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline void Pump() { ui::Application::Instance().ProcessMessages(); }

// The running program's windows, each of its own kind (null before the start and after the exit).
inline const app::Windows& Program() { return app::ProgramWindows(); }

// Timers as a system that has none left gives them.
struct NoTimersLeft : ui::TimerCalls {
    UINT_PTR SetTimer(HWND, UINT_PTR, UINT) override { return 0; }
};

// The settings key, as the program names it from HKEY_CURRENT_USER.
inline constexpr char kSettingsKey[] = "Software\\Lumovant\\Vistrel";

// The folder of the portable copy whose settings file the helpers below work on (ends with a
// backslash); empty: they work on the registry key, as the program does without the file.
inline std::wstring& PortableFolder() {
    static std::wstring folder;
    return folder;
}
inline std::wstring SettingsFilePath() { return PortableFolder() + settings::kSettingsFileName; }

// Writes a file whole.
inline void WriteBytes(const std::wstring& path, const void* data, size_t size) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(h);
}
inline std::string ReadBytes(const std::wstring& path) {
    std::string bytes;
    DWORD error = 0;
    if (!settings::ReadFileWhole(path, bytes, error)) return {};
    return bytes;
}

// The settings file's values, in its order (none, and a failure, when it is damaged).
inline std::vector<settings::NamedValue> FileValues() {
    settings::SettingsFileText file = settings::ParseSettingsFile(ReadBytes(SettingsFilePath()));
    EXPECT_EQ(file.damagedLine, 0u) << "the settings file is damaged";
    return file.values;
}
inline void WriteFileValues(const std::vector<settings::NamedValue>& values) {
    const std::string text = settings::WriteSettingsFile(values);
    WriteBytes(SettingsFilePath(), text.data(), text.size());
}

// Each test starts as a first start: no settings stored; a portable copy has its file as it
// comes in the zip, and the registry holds nothing of it either.
inline void ClearSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    if (PortableFolder().empty()) return;
    SetFileAttributesW(SettingsFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW((SettingsFilePath() + L".tmp").c_str());
    WriteFileValues({});
}

// A stored value's bytes, as the registry holds them.
using Bytes = std::string;
inline Bytes Dword(std::int32_t v) { return Bytes(reinterpret_cast<char*>(&v), 4); }
inline Bytes Sz(const std::string& s) { return s + '\0'; }

// A stored value: its kind and its bytes.
struct StoredValue {
    DWORD type;
    Bytes bytes;
    bool operator==(const StoredValue&) const = default;
};
inline void PrintTo(const StoredValue& v, std::ostream* os) {
    *os << "type " << v.type << ", bytes " << testing::PrintToString(v.bytes);
}
using StoredValues = std::vector<std::pair<const char*, StoredValue>>;

// Stores a value as a Unicode writer does: its bytes as the registry keeps them (a text kind's
// in UTF-16), in the key or the file.
inline void PutWide(const char* name, DWORD type, const Bytes& bytes) {
    const std::wstring wideName(name, name + strlen(name));  // the program's names are ASCII
    if (!PortableFolder().empty()) {
        std::vector<settings::NamedValue> values = FileValues();
        auto it = std::find_if(values.begin(), values.end(), [&](const settings::NamedValue& v) {
            return settings::SameValueName(v.name, settings::Utf16(wideName));
        });
        if (it == values.end()) it = values.insert(values.end(), settings::NamedValue{settings::Utf16(wideName), {}});
        it->value = {type, bytes};
        WriteFileValues(values);
        return;
    }
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, wideName.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

// Stores a value as a user or another program might have, through the 8-bit functions: a text
// kind's bytes are in the ANSI code page.
inline void Put(const char* name, DWORD type, const Bytes& bytes) {
    if (PortableFolder().empty()) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
        return;
    }
    if (!settings::IsTextKind(type)) return PutWide(name, type, bytes);
    // What the 8-bit function keeps of such bytes: each character in UTF-16, zeros included.
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    PutWide(name, type, Bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
}

// A value in the settings key (or file) as the 8-bit or the wide reading reports it, its size
// asked first as the program does; none when absent.
enum class Reading { Ansi, Wide };
inline std::optional<StoredValue> StoredAt(Reading reading, const char* name) {
    const std::wstring wideName(name, name + strlen(name));
    if (!PortableFolder().empty()) {
        for (const settings::NamedValue& v : FileValues()) {
            if (!settings::SameValueName(v.name, settings::Utf16(wideName))) continue;
            if (reading == Reading::Wide) return StoredValue{v.value.type, v.value.bytes};
            const auto* data = reinterpret_cast<const std::uint8_t*>(v.value.bytes.data());
            return StoredValue{v.value.type, settings::AnsiReading(v.value.type, {data, v.value.bytes.size()},
                                                                   settings::SystemCodePage())};
        }
        return std::nullopt;
    }
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    auto query = [&](DWORD* type, Bytes* data, DWORD* size) {
        auto* out = data ? reinterpret_cast<BYTE*>(data->data()) : nullptr;
        return reading == Reading::Wide ? RegQueryValueExW(key, wideName.c_str(), nullptr, type, out, size)
                                        : RegQueryValueExA(key, name, nullptr, type, out, size);
    };
    DWORD type = 0, size = 0;
    Bytes data;
    LSTATUS status = query(&type, nullptr, &size);
    if (status == ERROR_SUCCESS && size > 0) {
        data.resize(size);
        status = query(&type, &data, &size);
        data.resize(size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return StoredValue{type, data};
}

// The program's settings file in the portable folder, and its atomic write as the system does
// it, or stopped at a step.
struct PortableProgram : settings::SettingsFileCalls {
    std::wstring ProgramFolder() override {
        return PortableFolder().empty() ? SettingsFileCalls::ProgramFolder() : PortableFolder();
    }
    BOOL Write(HANDLE file, const void* data, DWORD size, DWORD* written) override {
        return write ? write(file, data, size, written) : SettingsFileCalls::Write(file, data, size, written);
    }
    BOOL Replace(LPCWSTR from, LPCWSTR to) override {
        ++replaces;
        return failReplace ? FALSE : SettingsFileCalls::Replace(from, to);
    }
    DWORD WriteAccess(LPCWSTR path) override { return writeAccess ? writeAccess : SettingsFileCalls::WriteAccess(path); }
    std::function<BOOL(HANDLE, const void*, DWORD, DWORD*)> write;
    bool failReplace = false;
    DWORD writeAccess = 0;  // the error opening the file for writing gives, when not 0
    int replaces = 0;
};

inline BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

// Deletes a test's folder with everything in it (dir ends with a backslash).
inline void RemoveFolderWithFiles(const std::wstring& dir) {
    WIN32_FIND_DATAW d;
    ui::UniqueFind find(FindFirstFileW((dir + L"*").c_str(), &d));
    if (find) {
        do {
            std::wstring n = d.cFileName;
            if (n == L"." || n == L"..") continue;
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveFolderWithFiles(dir + n + L"\\");
            else DeleteFileW((dir + n).c_str());
        } while (FindNextFileW(find.Get(), &d));
    }
    find.Reset();
    RemoveDirectoryW(dir.c_str());
}

// A folder's entries in the file system's own order, which the folder cycle follows.
inline std::vector<std::wstring> EntriesOf(const std::wstring& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW d;
    ui::UniqueFind find(FindFirstFileW((dir + L"*.*").c_str(), &d));
    if (find) do names.push_back(d.cFileName); while (FindNextFileW(find.Get(), &d));
    return names;
}

// Top-level windows of this thread that are showing.
inline std::vector<HWND> ThreadWindows() {
    std::vector<HWND> all, shown;
    EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&all));
    for (HWND h : all)
        if (IsWindowVisible(h)) shown.push_back(h);
    return shown;
}

// Dialog windows (message boxes, common dialogs) of this thread that are showing.
inline std::vector<HWND> ThreadDialogs() {
    std::vector<HWND> found;
    for (HWND h : ThreadWindows()) {
        wchar_t cls[16] = {};
        GetClassNameW(h, cls, 16);
        if (std::wstring(cls) == L"#32770") found.push_back(h);
    }
    return found;
}

// A child window's rectangle within its parent's client area.
inline RECT ClientBoundsOf(HWND child) {
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Where a window's layout puts one control: bounds within the window's client area.
struct Placement {
    ui::Control* control;
    ui::Bounds bounds;
};

// A window's layout, as one table: each control's window sits exactly at its row's bounds, and
// those are the design bounds the control was made from.
inline void ExpectLayout(const std::vector<Placement>& table) {
    for (const Placement& row : table) {
        const ui::Bounds& want = row.bounds;
        SCOPED_TRACE(testing::Message() << "control at " << want.left << "," << want.top << " "
                                        << testing::PrintToString(row.control->Text()));
        const RECT got = ClientBoundsOf(row.control->Handle());
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right - got.left, want.width);
        EXPECT_EQ(got.bottom - got.top, want.height);
        const ui::Bounds& design = row.control->DesignBounds();
        EXPECT_EQ((std::array{design.left, design.top, design.width, design.height}),
                  (std::array{want.left, want.top, want.width, want.height}))
            << "the design bounds";
    }
}

// The font a window draws its text with.
inline LOGFONTW FontOf(HWND hwnd) {
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    GetObjectW(font, sizeof(lf), &lf);
    return lf;
}

inline std::wstring WindowText(HWND hwnd) {
    wchar_t buf[2048] = {};
    GetWindowTextW(hwnd, buf, 2048);
    return buf;
}

// The message loop as the program runs it (ui::Application::Run), which ends by itself when the
// main window closes; one still running after `seconds` fails the test and is ended.
inline void RunLoopAtMost(int seconds) {
    ui::Timer deadline;
    deadline.OnTimer = [&] {
        deadline.SetEnabled(false);
        ADD_FAILURE() << "the message loop did not end within " << seconds << " s";
        PostQuitMessage(0);
    };
    deadline.SetInterval(seconds * 1000);
    deadline.SetEnabled(true);
    ui::Application::Instance().Run();
    deadline.SetEnabled(false);
}

// Handles messages until done() holds; after `seconds` without it the test fails and the wait
// ends. True when done() came.
inline bool PumpUntil(const std::function<bool()>& done, int seconds) {
    ui::Timer deadline;
    bool late = false;
    deadline.OnTimer = [&] { late = true; };
    deadline.SetInterval(seconds * 1000);
    deadline.SetEnabled(true);
    ui::Application::Instance().ProcessMessagesUntil([&] { return done() || late; });
    deadline.SetEnabled(false);
    EXPECT_FALSE(late) << "waited " << seconds << " s in vain";
    return !late;
}

// Runs action (which enters a modal loop) while probe is called every few milliseconds from a
// timer inside that loop; probe returns true once it has ended the modal state. Gives up,
// closing whatever dialog is open, after about ten seconds. Returns whether probe ended it.
inline bool RunWhileModal(const std::function<void()>& action, const std::function<bool()>& probe) {
    ui::Timer timer;
    int ticks = 0;
    bool done = false;
    timer.OnTimer = [&] {
        if (done) return;
        if (++ticks > 1000) {
            ADD_FAILURE() << "the modal state did not end";
            for (HWND d : ThreadDialogs()) PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
            done = true;
            return;
        }
        done = probe();
    };
    timer.SetInterval(10);
    timer.SetEnabled(true);
    action();
    timer.SetEnabled(false);
    return done;
}
inline void WhileModal(const std::function<void()>& action, const std::function<bool()>& probe) {
    EXPECT_TRUE(RunWhileModal(action, probe));
}

// The error box's text given to `shown` instead of a box, while it lives; the warning box stays
// as it was (a fixture's answer, say).
class ErrorBoxTaken : public ui::MessageBoxCalls {
public:
    explicit ErrorBoxTaken(std::function<void(const std::wstring&)> shown) : shown_(std::move(shown)) {}
    void ShowError(const std::wstring& text) override { shown_(text); }
    bool Confirm(const std::wstring& text) override { return before_.Confirm(text); }

private:
    std::function<void(const std::wstring&)> shown_;
    ui::MessageBoxCalls& before_ = ui::SystemCalls<ui::MessageBoxCalls>::InForce();
    ui::ScopedCalls<ui::MessageBoxCalls> inForce_{*this};
};

// Collects what the error box would show instead of showing it; a message no test took is a
// failure. Each test starts the program itself (Start); whatever is still running ends with it.
class ErrorCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        boxesInForce_.emplace(boxes_);
        ClearSettings();
    }
    void TearDown() override {
        Exit();
        boxesInForce_.reset();
        for (const auto& e : errors) ADD_FAILURE() << "unexpected error box: " << testing::PrintToString(e);
        ClearSettings();
    }
    virtual void Start(const wchar_t* commandLine = L"") {
        // Two programs' windows at once are nothing a user can have: the first's would outlive
        // what it points at.
        EXPECT_EQ(Program().main, nullptr) << "the program started again without an Exit()";
        app::StartUp(GetModuleHandleW(nullptr), commandLine);
    }
    void Exit() {
        if (Program().main && Program().main->Flasher.Running()) Program().main->Flasher.Stop();
        app::ShutDown();
        Pump();
    }
    std::vector<std::wstring> TakeErrors() { return std::exchange(errors, {}); }

    // Starts on a settings key that holds only `stored`; the start shows `error` ("" for none).
    void StartOn(const StoredValues& stored, const wchar_t* error) {
        ClearSettings();
        for (const auto& [name, value] : stored) Put(name, value.type, value.bytes);
        Start();
        auto shown = TakeErrors();
        if (*error) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], error);
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }

    std::vector<std::wstring> errors;  // texts the error box would have shown
    std::vector<std::wstring> confirmations;  // warnings the user was asked to confirm
    bool confirmAnswer = true;

private:
    // The error box's text goes to `errors`; the warnings asked before flashing are answered as
    // `confirmAnswer` says.
    struct Boxes : ui::MessageBoxCalls {
        explicit Boxes(ErrorCaptureTest& test) : test(test) {}
        void ShowError(const std::wstring& text) override { test.errors.push_back(text); }
        bool Confirm(const std::wstring& text) override {
            test.confirmations.push_back(text);
            return test.confirmAnswer;
        }
        ErrorCaptureTest& test;
    };
    Boxes boxes_{*this};
    std::optional<ui::ScopedCalls<ui::MessageBoxCalls>> boxesInForce_;
};

// The program started and its main window shown before each test.
class ProgramTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        Start();
        Program().main->Show();
        Pump();
    }
};

// The frames' colour in the tests that draw red, as the system takes colours (0x00BBGGRR; a
// screenshot holds it as AsShot(kRed)).
inline constexpr COLORREF kRed = RGB(255, 0, 0);

// How the next frames reach the screen, chosen in the options window as the user would.
inline void UseMethod(engine::FrameMethod method) {
    Program().options->ScreenCopyRB.SetChecked(method == engine::FrameMethod::ScreenCopy);
    Program().options->OverlayRB.SetChecked(method == engine::FrameMethod::Overlay);
}

// The program with its main window hidden and the ticks coming from the test, not from the
// clock; flashing is switched off after each test.
class FramesFromTheTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Program().main->IntervalEdit.SetValue(9999);
        Program().main->Hide();
        Pump();
    }
    void TearDown() override {
        StopFlashing();
        ProgramTest::TearDown();
    }
    static void StopFlashing() {
        if (Program().main && Program().main->Flasher.Running()) Program().main->Flasher.Stop();
    }
    // The Start button: flashing on, or off.
    static void Click() {
        SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
        Pump();
    }
};

// Flashing through the real Start button and frame tick, the ticks coming from the test: the
// screen is painted with a known pattern first (`before`), and read back while each frame is up
// (`during`, with the hold asked for in `holds`). Each test has a folder of its own in `dir`.
class FlashingTest : public FramesFromTheTest {
protected:
    void SetUp() override {
        FramesFromTheTest::SetUp();
        flasherCalls.hold = [this](int ms) {
            holds.push_back(ms);
            during = CaptureScreen();
        };
        Sleep(50);
        Pump();
        PaintPattern();
        before = CaptureScreen();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir = std::wstring(temp) + L"vistrel-flashing-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(dir.c_str(), nullptr);
    }
    void TearDown() override {
        StopFlashing();
        RemoveFolderWithFiles(dir);
        FramesFromTheTest::TearDown();
    }
    // One tick; the screen as it was during the hold lands in `during` (empty when no hold came).
    void Tick() {
        during = {};
        Program().main->MainTimerTimer();
    }
    ScreenShot Frame() {
        Tick();
        return during;
    }
    // A file of these bytes in the test's folder, gone with it.
    std::wstring File(const std::string& bytes) {
        const std::wstring path = dir + L"file" + std::to_wstring(++files_) + L".txt";
        WriteBytes(path, bytes.data(), bytes.size());
        return path;
    }

    FlasherCallsForTest flasherCalls;
    ScreenShot before, during;
    std::vector<int> holds;
    std::wstring dir;  // ends with a backslash

private:
    int files_ = 0;
};

}  // namespace testing_support
