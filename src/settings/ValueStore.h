// Where the settings' values are kept: the current user's key in the registry, or the settings
// file beside the program (a portable copy). One of the two is chosen once at start-up; the
// accessor (Registry.h) reads and writes through it, so both keep the same names, kinds, byte
// lengths, defaults and repairs.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "../core/settings/SettingsFile.h"
#include "../core/ui/SystemCalls.h"

#include <memory>
#include <string>
#include <vector>

namespace settings {

// The file whose presence beside the program keeps the settings in it.
inline constexpr wchar_t kSettingsFileName[] = L"Vistrel.ini";

// The calls that open the key and write a value (see SystemCalls.h); tests make them fail.
class RegistryCalls {
public:
    virtual ~RegistryCalls() = default;
    virtual LSTATUS OpenKey(HKEY root, LPCSTR path, bool canCreate, HKEY* key) = 0;
    virtual LSTATUS SetValue(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size) = 0;
    static RegistryCalls& System();
};
class SystemRegistryCalls : public RegistryCalls {
public:
    LSTATUS OpenKey(HKEY root, LPCSTR path, bool canCreate, HKEY* key) override;
    LSTATUS SetValue(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size) override;
};

// Where the program looks for the settings file, and the steps of a file's atomic write; tests
// put the program elsewhere and make a write fail or stop half-way.
class SettingsFileCalls {
public:
    virtual ~SettingsFileCalls() = default;
    virtual std::wstring ProgramFolder();  // ends with a backslash
    virtual BOOL Write(HANDLE file, const void* data, DWORD size, DWORD* written);
    virtual BOOL Replace(LPCWSTR written, LPCWSTR target);  // the written file takes the target's place
    // The system's error when the file cannot be opened for writing (it is not changed), else 0.
    virtual DWORD WriteAccess(LPCWSTR path);
    static SettingsFileCalls& System();
};

// The values of the open key or file.
class OpenValues {
public:
    virtual ~OpenValues() = default;
    virtual bool Query(const std::wstring& name, KeptValue& value) const = 0;
    virtual bool Set(const std::wstring& name, const KeptValue& value) = 0;  // false: not written
    virtual bool Remove(const std::wstring& name) = 0;                         // true when none is left
    // Makes what was set last; a failure is thrown with its message. The registry keeps each
    // value as it is set; the file is written once, here.
    virtual void Commit() {}

private:
    ui::LiveMark live_{ui::HandleKind::SettingsKey};  // for the leak checks
};

// Values held in memory, as a settings file gives them, in its order.
class ValuesInMemory : public OpenValues {
public:
    explicit ValuesInMemory(std::vector<NamedValue> values) : values_(std::move(values)) {}
    bool Query(const std::wstring& name, KeptValue& value) const override;
    bool Set(const std::wstring& name, const KeptValue& value) override;
    bool Remove(const std::wstring& name) override;
    const std::vector<NamedValue>& Values() const { return values_; }

protected:
    bool changed_ = false;  // since they were given

private:
    std::vector<NamedValue> values_;
};

class ValueStore {
public:
    virtual ~ValueStore() = default;
    // Paths name the key from the root of the current user's part; the file is the one key.
    virtual bool Exists(const std::wstring& path) const = 0;
    virtual std::unique_ptr<OpenValues> Open(const std::wstring& path, bool canCreate) = 0;  // null: cannot
    // What the store has to tell the user (a file that cannot be kept up to date), once; empty
    // when nothing.
    virtual std::wstring TakeNotice() { return {}; }
    // The settings file, or empty for the registry.
    virtual std::wstring FilePath() const { return {}; }
};

// The store in use: the one ChooseStore chose, the registry before that.
ValueStore& ChosenStore();
// Chooses once, at start-up: the settings file when one stands in the program's folder
// (SettingsFileCalls), the registry otherwise.
void ChooseStore();

// Writes a file so that a failure at any point leaves the file as it was: the bytes go to a
// file beside it, reach the disk, and then take its place. False when that fails (the file
// beside it is removed again).
bool WriteFileWhole(const std::wstring& path, const std::string& bytes);
// Reads a whole file (at most kMostSettingsFileBytes and one); false with the system's error code.
bool ReadFileWhole(const std::wstring& path, std::string& bytes, DWORD& error);

std::u16string Utf16(const std::wstring& text);

}  // namespace settings
