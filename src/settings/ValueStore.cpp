/*
 * Keeps named values of raw bytes either under the current user's registry root or in one settings
 * file, behind the same two interfaces. ChooseStore picks the store, its Open gives an accessor,
 * and values are queried and set through that. The registry accessor passes each value on as it is
 * set, while the file accessor changes a parsed copy in memory and hands the whole list back to
 * its FileStore at Commit. That accessor refers to its store, so the store has to outlive it. The
 * file store also remembers whether its file is unusable or read-only, and gives at most one
 * message about it.
 */
#include "ValueStore.h"

#include "../core/ui/ErrorText.h"
#include "../ui/AnsiText.h"
#include "../ui/Application.h"
#include "../ui/Handles.h"

#include <optional>
#include <utility>

namespace settings {

using resources::TextId;

// Copies unit by unit, which is enough because wchar_t on Windows is already a UTF-16 unit;
// surrogate pairs come through unchanged.
std::u16string Utf16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// ---- the system's calls ----

LSTATUS SystemRegistryCalls::OpenKey(HKEY root, LPCSTR path, bool canCreate, HKEY* key) {
    // The create call also opens a key that is already there, so canCreate matters just for a
    // missing key: it is made in one case and reported as an error in the other.
    return canCreate ? RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                       nullptr, key, nullptr)
                     : RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, key);
}

LSTATUS SystemRegistryCalls::SetValue(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size) {
    return RegSetValueExW(key, name, 0, type, data, size);
}

RegistryCalls& RegistryCalls::System() {
    static SystemRegistryCalls calls;
    return calls;
}

std::wstring SettingsFileCalls::ProgramFolder() {
    std::wstring path(32768, L'\0');
    // The call returns the length without the terminator, so the resize cuts the buffer to the
    // path itself. For C:\Apps\x.exe the last backslash is at index 7, and the 8 characters up to
    // and including it are returned.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

BOOL SettingsFileCalls::Write(HANDLE file, const void* data, DWORD size, DWORD* written) {
    return WriteFile(file, data, size, written, nullptr);
}

// Without the flag that allows copying, a move to another volume fails instead of turning into a
// copy that could stop halfway. Write-through makes the call return after the move has reached the
// disk.
BOOL SettingsFileCalls::Replace(LPCWSTR written, LPCWSTR target) {
    // A rename within the folder: the target is the old file or the new one, never a part.
    return MoveFileExW(written, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

DWORD SettingsFileCalls::WriteAccess(LPCWSTR path) {
    // OPEN_EXISTING neither creates nor empties the file, so the test leaves its contents alone,
    // and the full sharing flags let other programs keep it open meanwhile.
    ui::UniqueFile file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file ? 0 : GetLastError();
}

SettingsFileCalls& SettingsFileCalls::System() {
    static SettingsFileCalls calls;
    return calls;
}

// ---- whole files ----

bool WriteFileWhole(const std::wstring& path, const std::string& bytes) {
    ui::SystemCalls<SettingsFileCalls> calls;
    // A name of its own beside the file: one copy runs in a session, and a leftover of a write
    // that never ended is simply written over.
    const std::wstring temporary = path + L".tmp";
    bool written = false;
    {
        // The inner block closes this handle before the rename; it is opened without sharing, so
        // the move would fail while it is open.
        ui::UniqueFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        DWORD done = 0;
        // WriteFile can succeed with fewer bytes than asked for, hence the comparison of the
        // count. The flush comes before the rename so that the target's name never leads to
        // contents still waiting to be written.
        written = calls->Write(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done) &&
                  done == bytes.size() && FlushFileBuffers(file.Get());
    }
    if (written && calls->Replace(temporary.c_str(), path.c_str())) return true;
    DeleteFileW(temporary.c_str());
    return false;
}

bool ReadFileWhole(const std::wstring& path, std::string& bytes, DWORD& error) {
    // Sharing for deletion lets another process replace the file while it is being read here; this
    // handle goes on reading the old one. error is set just when the result is false.
    ui::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = GetLastError();
        return false;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr)) {
            error = GetLastError();
            return false;
        }
        // A successful read of zero bytes is the end of the file; an empty file ends here at once
        // with empty bytes.
        if (got == 0) return true;
        bytes.append(buffer, got);
        // The test follows the append, so bytes can pass the limit by up to one buffer of 65536.
        if (bytes.size() > kMostSettingsFileBytes) return true;  // enough to call it too long
    }
}

// ---- values in memory ----

namespace {
// Returns the first entry whose name SameValueName accepts, or null. The pointer leads into the
// vector and is valid until entries are added or removed.
const NamedValue* Find(const std::vector<NamedValue>& values, const std::wstring& name) {
    const std::u16string wanted = Utf16(name);
    for (const NamedValue& v : values)
        if (SameValueName(v.name, wanted)) return &v;
    return nullptr;
}
}  // namespace

// When the name is not there, value keeps what the caller had in it.
bool ValuesInMemory::Query(const std::wstring& name, KeptValue& value) const {
    const NamedValue* found = Find(values_, name);
    if (found) value = found->value;
    return found;
}

bool ValuesInMemory::Set(const std::wstring& name, const KeptValue& value) {
    // The cast is sound because values_ is not const in this method; it lets the const lookup
    // serve for writing too.
    auto* found = const_cast<NamedValue*>(Find(values_, name));
    if (!found) found = &values_.emplace_back(NamedValue{Utf16(name), {}});
    // Compared before the assignment: setting a value to what it already holds leaves changed_
    // alone, so a save without differences does not rewrite the file.
    changed_ = changed_ || found->value != value;
    found->value = value;
    return true;
}

bool ValuesInMemory::Remove(const std::wstring& name) {
    const std::u16string wanted = Utf16(name);
    const auto removed = std::erase_if(values_, [&](const NamedValue& v) { return SameValueName(v.name, wanted); });
    changed_ = changed_ || removed > 0;
    return true;
}

namespace {

// ---- the registry ----

std::string RelativePath(const std::wstring& path) {
    std::wstring p = path;
    while (!p.empty() && p.front() == L'\\') p.erase(p.begin());
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    return ui::ToAnsi(p);
}

class RegistryValues : public OpenValues {
public:
    RegistryValues(ui::UniqueRegistryKey key, ui::SystemCalls<RegistryCalls> calls)
        : key_(std::move(key)), calls_(calls) {}

    bool Query(const std::wstring& name, KeptValue& value) const override {
        DWORD type = 0, size = 0;
        // The first call asks for the size alone, and the second fetches the data. Should the
        // value grow in between, the second fails and the result is false, with value.bytes
        // already overwritten; should it shrink, the resize below drops the surplus.
        if (RegQueryValueExW(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        value.bytes.assign(size, '\0');
        if (size > 0 && RegQueryValueExW(key_.Get(), name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(value.bytes.data()), &size) != ERROR_SUCCESS)
            return false;
        value.bytes.resize(size);
        value.type = type;
        return true;
    }
    bool Set(const std::wstring& name, const KeptValue& value) override {
        return calls_->SetValue(key_.Get(), name.c_str(), value.type, reinterpret_cast<const BYTE*>(value.bytes.data()),
                                static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
    }
    bool Remove(const std::wstring& name) override {
        const LSTATUS status = RegDeleteValueW(key_.Get(), name.c_str());
        // A value that was not there counts as removed, as it does for the values in memory.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }

private:
    ui::UniqueRegistryKey key_;  // closed without forcing it to disk: the system writes it in its own time
    ui::SystemCalls<RegistryCalls> calls_;
};

class RegistryStore : public ValueStore {
public:
    bool Exists(const std::wstring& path) const override {
        HKEY key = nullptr;
        // Asks for read access and never creates the key, so the check leaves no trace in the
        // registry.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, RelativePath(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        const ui::UniqueRegistryKey opened(key);
        return true;
    }
    std::unique_ptr<OpenValues> Open(const std::wstring& path, bool canCreate) override {
        ui::SystemCalls<RegistryCalls> calls;
        HKEY key = nullptr;
        if (calls->OpenKey(HKEY_CURRENT_USER, RelativePath(path).c_str(), canCreate, &key) != ERROR_SUCCESS)
            return nullptr;
        ui::UniqueRegistryKey owned(key);  // closed should the accessor not be made
        return std::make_unique<RegistryValues>(std::move(owned), calls);
    }
};

// ---- the file ----

// The settings file, read afresh at each opening (so that values of names the program no longer
// uses, or that another copy wrote since, are kept) and written whole when a save changed it.
// A file that cannot be read or is damaged is never written: the program runs on its defaults
// and the user's file stays for them to mend. A read-only one is read and never written.
class FileStore : public ValueStore {
public:
    explicit FileStore(std::wstring path) : path_(std::move(path)) {
        // These values are dropped again: this first read is there to find an unreadable or
        // damaged file at the start. Other refusals of write access, such as a sharing conflict,
        // may pass, so they do not make the store read-only.
        std::vector<NamedValue> values;
        if (!Read(values)) return;
        const DWORD attributes = GetFileAttributesW(path_.c_str());
        const DWORD refused = ui::SystemCalls<SettingsFileCalls>()->WriteAccess(path_.c_str());
        if ((attributes != INVALID_FILE_ATTRIBUTES && attributes & FILE_ATTRIBUTE_READONLY) ||
            refused == ERROR_ACCESS_DENIED || refused == ERROR_WRITE_PROTECT) {
            readOnly_ = true;
            Tell(TextId::SettingsFileReadOnly);
        }
    }

    // True even for a file that turned out unusable; Open then returns null.
    bool Exists(const std::wstring&) const override { return true; }
    std::unique_ptr<OpenValues> Open(const std::wstring&, bool) override;
    // Worded only now: the store is chosen before the language of the run is known.
    std::wstring TakeNotice() override {
        if (!notice_) return {};
        // The exchange empties notice_, so a second call returns an empty text.
        const TextId id = *std::exchange(notice_, std::nullopt);
        return id == TextId::SettingsFileDamaged ? ui::Text(id, {path_, static_cast<int>(damagedLine_)})
                                                 : ui::Text(id, {path_});
    }
    std::wstring FilePath() const override { return path_; }

    void Write(const std::vector<NamedValue>& values) {
        if (readOnly_) return;  // told at the start
        if (WriteFileWhole(path_, WriteSettingsFile(values))) return;
        // told_ is shared with Tell. The first failed write throws if nothing was told before, and
        // later failures return quietly, so repeated saves do not repeat the message.
        if (!told_) {
            told_ = true;
            throw ui::Error(ui::Text(TextId::SettingsFileNotWritten, {path_}));
        }
    }

private:
    bool Read(std::vector<NamedValue>& values) {
        // Stays set for the life of the store: a file mended while the program runs is neither
        // read nor overwritten by it.
        if (unusable_) return false;
        std::string bytes;
        DWORD error = 0;
        if (!ReadFileWhole(path_, bytes, error)) {
            // A file taken away since the start is made again at the next save.
            if (error == ERROR_FILE_NOT_FOUND) return true;
            unusable_ = true;
            Tell(TextId::SettingsFileUnreadable);
            return false;
        }
        SettingsFileText file = ParseSettingsFile(bytes);
        // Zero means no damage; another number is the line shown in the notice.
        if (file.damagedLine) {
            unusable_ = true;
            damagedLine_ = file.damagedLine;
            Tell(TextId::SettingsFileDamaged);
            return false;
        }
        values = std::move(file.values);
        return true;
    }
    void Tell(TextId notice) {
        if (told_) return;
        told_ = true;
        notice_ = notice;
    }

    std::wstring path_;
    bool readOnly_ = false;
    bool unusable_ = false;
    bool told_ = false;
    std::optional<TextId> notice_;
    std::size_t damagedLine_ = 0;
};

class FileValues : public ValuesInMemory {
public:
    FileValues(FileStore& store, std::vector<NamedValue> values) : ValuesInMemory(std::move(values)), store_(store) {}
    void Commit() override {
        // The flag is cleared before the write, so a second Commit without new changes does
        // nothing, even when the first one threw.
        if (!std::exchange(changed_, false)) return;
        // Passes on the full list, including names that nobody asked for, since the file is
        // replaced as a whole.
        store_.Write(Values());
    }

private:
    FileStore& store_;
};

std::unique_ptr<OpenValues> FileStore::Open(const std::wstring&, bool) {
    // Each opening gets its own copy. With two accessors open at once, the last to commit would
    // replace what the other wrote, so one should be finished before the next is opened.
    std::vector<NamedValue> values;
    if (!Read(values)) return nullptr;
    return std::make_unique<FileValues>(*this, std::move(values));
}

// Returns the pointer itself by reference so that ChooseStore can put another store in; until then
// the registry serves.
std::unique_ptr<ValueStore>& Chosen() {
    static std::unique_ptr<ValueStore> chosen = std::make_unique<RegistryStore>();
    return chosen;
}

}  // namespace

ValueStore& ChosenStore() { return *Chosen(); }

// Replacing the store destroys the previous one, so a reference taken from ChosenStore earlier
// must not be used afterwards.
void ChooseStore() {
    const std::wstring path = ui::SystemCalls<SettingsFileCalls>()->ProgramFolder() + kSettingsFileName;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder of that name does not count. When the file is chosen, the constructor reads it
    // right here, so a notice may be waiting as soon as this returns.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        Chosen() = std::make_unique<FileStore>(path);
    else
        Chosen() = std::make_unique<RegistryStore>();
}

}  // namespace settings
