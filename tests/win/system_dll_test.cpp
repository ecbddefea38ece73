// DLLs come from the system folder only: a DLL of the same name beside the program is never
// taken, by the loader of run-time DLLs nor, once the search is narrowed, by a load by bare name
// such as the delay-load helper's. The planted DLL is the mark DLL the build leaves beside the
// test program.
#include "ui/SystemDll.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kPlanted = L"vistrel_mark.dll";

fs::path ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path();
}

fs::path SystemFolder() {
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    return fs::path(std::wstring(path, length));
}

fs::path ModuleFolder(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path();
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

class SystemDllTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(ProgramFolder() / kPlanted)) << "the build leaves the mark DLL beside the tests";
    }
    void TearDown() override {
        // The planted DLL, if a case loaded it, goes with its mark.
        if (HMODULE m = GetModuleHandleW(kPlanted)) FreeLibrary(m);
        std::error_code ignored;
        fs::remove(ProgramFolder() / (std::wstring(kPlanted) + L".mark"), ignored);
    }
};

TEST_F(SystemDllTest, SystemDllsComeFromTheSystemFolderEitherWay) {
    for (const wchar_t* name : {L"winmm.dll", L"dwmapi.dll", L"shcore.dll", L"msimg32.dll"}) {
        for (auto load : {&ui::LoadSystemDll, &ui::LoadSystemDllByPath}) {
            HMODULE module = load(name);
            ASSERT_NE(module, nullptr) << "loading " << fs::path(name).string();
            EXPECT_TRUE(SameFolder(ModuleFolder(module), SystemFolder())) << ModuleFolder(module).string();
        }
    }
}

TEST_F(SystemDllTest, ADllBesideTheProgramIsNeverTaken) {
    // It is there to be found by a search of the program's folder...
    HMODULE found = LoadLibraryExW(kPlanted, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    ASSERT_NE(found, nullptr);
    FreeLibrary(found);
    ASSERT_EQ(GetModuleHandleW(kPlanted), nullptr);
    // ...and neither way of the system's loader takes it.
    EXPECT_EQ(ui::LoadSystemDll(kPlanted), nullptr);
    EXPECT_EQ(ui::LoadSystemDllByPath(kPlanted), nullptr);
    EXPECT_EQ(GetModuleHandleW(kPlanted), nullptr);
}

TEST_F(SystemDllTest, OnceNarrowedALoadByBareNameSkipsTheProgramFolder) {
    ASSERT_TRUE(ui::NarrowDllSearch()) << "every supported Windows and Wine have SetDefaultDllDirectories";
    // What the delay-load helper does when its hook declines.
    HMODULE bare = LoadLibraryW(kPlanted);
    EXPECT_EQ(bare, nullptr);
    if (bare) FreeLibrary(bare);
    HMODULE winmm = LoadLibraryW(L"winmm.dll");
    ASSERT_NE(winmm, nullptr);
    EXPECT_TRUE(SameFolder(ModuleFolder(winmm), SystemFolder()));
    // The rest of the tests search as a program does by default.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

}  // namespace
