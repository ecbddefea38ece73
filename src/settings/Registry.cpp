/*
 * Reads and writes typed values of one open registry key. A read fetches the kept bytes, derives
 * their ANSI form and lets the Decode functions judge kind and length on that form; only a text is
 * then rebuilt from the kept bytes. The typed writers each build a WrittenValue and meet in Write,
 * which records it, drops it when the filter says so, or stores it. OpenKey has to succeed first:
 * without a key a read throws, a store ends in ThrowCannotWrite and ValueExists answers false.
 */
#include "Registry.h"

#include "../ui/AnsiText.h"
#include "../core/ui/ErrorText.h"
#include "../core/settings/ValueRules.h"

#include <span>

namespace settings {

using ui::FromAnsi;
using ui::ToAnsi;

namespace {
int g_openKeys = 0;

// The companion an earlier version kept beside a text the code page could not hold (see Registry.h).
constexpr wchar_t kExactTextSuffix[] = L".UTF16";

// The registry functions take a subkey path with no leading backslash: "\Software\Name\" becomes
// "Software\Name", its inner backslash kept.
std::string RelativePath(const std::wstring& path) {
    std::wstring p = path;
    while (!p.empty() && p.front() == L'\\') p.erase(p.begin());
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    return ToAnsi(p);
}

// A view, not a copy: the string must outlive it and keep its size meanwhile.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
}  // namespace

const CodePage& SystemCodePage() {
    static const CodePage codePage{
        [](std::u16string_view text) { return ToAnsi(std::wstring(text.begin(), text.end())); },
        [](std::string_view bytes) {
            const std::wstring text = FromAnsi(std::string(bytes));
            return std::u16string(text.begin(), text.end());
        }};
    return codePage;
}

LSTATUS SystemRegistryCalls::OpenKey(HKEY root, LPCSTR path, bool canCreate, HKEY* key) {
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

int TRegistry::OpenKeys() { return g_openKeys; }

TRegistry::TRegistry(ui::SystemCalls<RegistryCalls> calls) : calls_(calls) {}

TRegistry::TRegistry(std::vector<WrittenValue>& record) : record_(&record) {}

TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::KeyExists(const std::wstring& path) const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root_, RelativePath(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool TRegistry::OpenKey(const std::wstring& path, bool canCreate) {
    HKEY key = nullptr;
    if (calls_->OpenKey(root_, RelativePath(path).c_str(), canCreate, &key) != ERROR_SUCCESS) return false;
    // The old key goes only once the new one is open, so a failed call leaves the accessor on the
    // key it had.
    CloseKey();
    key_ = key;
    ++g_openKeys;
    return true;
}

void TRegistry::CloseKey() {
    if (!key_) return;
    RegCloseKey(key_);  // no flush: the system writes the key out in its own time
    key_ = nullptr;
    --g_openKeys;
}

bool TRegistry::ValueExists(const std::wstring& name) const {
    if (!key_) return false;
    return RegQueryValueExW(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

TRegistry::Raw TRegistry::Query(const std::wstring& name) const {
    // Set before the query, so that a failing read leaves its own name here; the store's Load
    // takes it as the point where loading stopped.
    lastRead_ = name;
    Raw raw;
    if (!QueryIfPresent(name, raw))
        throw ui::Error(resources::MessageId::GetDataFailed, name);
    raw.ansi = AnsiReading(raw.type, Bytes(raw.kept), SystemCodePage());
    return raw;
}

// False for no open key, a missing value or a failed read. A stored value of 0 bytes counts as
// present: the result is true and kept is empty.
bool TRegistry::QueryIfPresent(const std::wstring& name, Raw& raw) const {
    DWORD size = 0;
    if (!key_ || RegQueryValueExW(key_, name.c_str(), nullptr, &raw.type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    raw.kept.resize(size);
    if (size > 0 && RegQueryValueExW(key_, name.c_str(), nullptr, &raw.type,
                                     reinterpret_cast<BYTE*>(raw.kept.data()), &size) != ERROR_SUCCESS)
        return false;
    // The second call sets size to the bytes it really copied, fewer than first reported if the
    // value shrank between the two calls.
    raw.kept.resize(size);
    return true;
}

bool TRegistry::ReadBool(const std::wstring& name) const {
    Raw raw = Query(name);
    return DecodeBool(name, raw.type, Bytes(raw.ansi));
}

std::int32_t TRegistry::ReadInteger(const std::wstring& name) const {
    Raw raw = Query(name);
    return DecodeInteger(name, raw.type, Bytes(raw.ansi));
}

std::wstring TRegistry::ReadString(const std::wstring& name) const {
    Raw raw = Query(name);
    // Refuses what the ANSI reading refuses; what it accepts is empty or of a text kind.
    DecodeString(name, raw.type, Bytes(raw.ansi));
    if (!IsTextKind(raw.type)) return {};
    Raw exact;
    StoredCompanion companion;
    // Not through Query: a missing companion is no error, and lastRead_ has to go on naming the
    // text itself.
    const bool hasCompanion = QueryIfPresent(name + kExactTextSuffix, exact);
    if (hasCompanion) companion = {exact.type, Bytes(exact.kept)};
    const std::u16string text =
        TextOf(KeptText(Bytes(raw.kept)), hasCompanion ? &companion : nullptr, SystemCodePage());
    return std::wstring(text.begin(), text.end());
}

std::size_t TRegistry::ReadBinaryData(const std::wstring& name, void* buffer, std::size_t size) const {
    Raw raw = Query(name);
    return DecodeBinary(name, raw.type, Bytes(raw.ansi),
                        std::span<std::uint8_t>(static_cast<std::uint8_t*>(buffer), size));
}

void TRegistry::SetValue(const std::wstring& name, DWORD type, const void* data, std::size_t size) {
    if (!key_ || calls_->SetValue(key_, name.c_str(), type, static_cast<const BYTE*>(data),
                                  static_cast<DWORD>(size)) != ERROR_SUCCESS)
        ThrowCannotWrite(name);
}

void TRegistry::Write(const WrittenValue& value) {
    // Tested before the filter and the key, so a recording accessor works with no key open and
    // leaves the registry alone.
    if (record_) {
        record_->push_back(value);
        return;
    }
    if (filter_ && !filter_(value)) return;
    if (value.type != REG_SZ) {
        SetValue(value.name, value.type, value.bytes.data(), value.bytes.size());
        return;
    }
    // The size is in bytes and counts the ending null: "ab" is stored as (2 + 1) * 2 = 6 bytes.
    SetValue(value.name, REG_SZ, value.text.c_str(), (value.text.size() + 1) * sizeof(wchar_t));
    // The text itself is exact now: no companion of an earlier version outlives it.
    LSTATUS status = RegDeleteValueW(key_, (value.name + kExactTextSuffix).c_str());
    // Not found only means there was no companion. Another failure is reported under the text's
    // name, although the text itself is stored by then.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) ThrowCannotWrite(value.name);
}

void TRegistry::WriteBool(const std::wstring& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteInteger(const std::wstring& name, std::int32_t value) {
    // The number's four bytes as they lie in memory, low byte first: 1 is kept as 01 00 00 00.
    Write({name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof(value)), {}});
}

void TRegistry::WriteString(const std::wstring& name, const std::wstring& value) {
    Write({name, REG_SZ, {}, value});
}

void TRegistry::WriteBinaryData(const std::wstring& name, const void* buffer, std::size_t size) {
    Write({name, REG_BINARY, std::string(static_cast<const char*>(buffer), size), {}});
}

}  // namespace settings
