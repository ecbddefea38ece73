// Runs the real program's start-up and shut-down around each test, on the real screen.
#pragma once
#include "app/Main.h"
#include "app/Startup.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Error.h"
#include "ui/Handles.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

inline void Pump() { ui::Application::Instance().ProcessMessages(); }

// The settings key, as the program names it from HKEY_CURRENT_USER.
inline constexpr char kSettingsKey[] = "Software\\Lumovant\\Vistrel";

// Each test starts as a first start: no settings stored.
inline void ClearSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey); }

// A stored value's bytes, as the registry holds them.
using Bytes = std::string;
inline Bytes Dword(std::int32_t v) { return Bytes(reinterpret_cast<char*>(&v), 4); }
inline Bytes Sz(const std::string& s) { return s + '\0'; }

// Stores a value in the settings key as a user or another program might have.
inline void Put(const char* name, DWORD type, const Bytes& bytes) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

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

// Runs action (which enters a modal loop) while probe is called every few milliseconds from a
// timer inside that loop; probe returns true once it has ended the modal state. Gives up,
// closing whatever dialog is open, after about ten seconds.
inline void WhileModal(const std::function<void()>& action, const std::function<bool()>& probe) {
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
    EXPECT_TRUE(done);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHook_ = ui::SetErrorHook([this](const std::wstring& text) { errors.push_back(text); });
        ClearSettings();
        app::StartUp(GetModuleHandleW(nullptr));
        MainForm->Show();
        Pump();
    }
    void TearDown() override {
        app::ShutDown();
        Pump();
        ClearSettings();
        ui::SetErrorHook(std::move(previousHook_));
        for (const auto& e : errors) ADD_FAILURE() << "unexpected error box: " << testing::PrintToString(e);
    }

    std::vector<std::wstring> errors;  // texts the error box would have shown

private:
    ui::ErrorHook previousHook_;
};

}  // namespace testing_support
