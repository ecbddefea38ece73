/*
 * Gives typed access to the values of one open key, with a read path and a write path. Reads go
 * through Query, which fetches the kept bytes and derives their ANSI form; the decoders judge kind
 * and length on that form. The typed writes end in Write, which appends to a record, or asks the
 * filter and then stores. Writes are committed by CloseKey, which OpenKey also calls when it
 * replaces a key; destruction alone commits nothing.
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
// The companion an earlier version kept beside a text the code page could not hold (see Registry.h).
constexpr wchar_t kExactTextSuffix[] = L".UTF16";

// The span only points into s, so the string must outlive it; callers pass members of a named Raw
// for that reason.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
}  // namespace

const CodePage& SystemCodePage() {
    // Copying unit by unit between wchar_t and char16_t loses nothing, as both are 16 bits wide on
    // Windows and surrogate pairs pass through unchanged.
    static const CodePage codePage{
        [](std::u16string_view text) { return ToAnsi(std::wstring(text.begin(), text.end())); },
        [](std::string_view bytes) {
            const std::wstring text = FromAnsi(std::string(bytes));
            return std::u16string(text.begin(), text.end());
        }};
    return codePage;
}

TRegistry::TRegistry(std::vector<WrittenValue>& record) : record_(&record) {}

TRegistry::TRegistry(std::unique_ptr<OpenValues> values) : open_(std::move(values)) {}

// Closed without writing the settings file: an error ended this load or save.
TRegistry::~TRegistry() = default;

bool TRegistry::KeyExists(const std::wstring& path) const { return ChosenStore().Exists(path); }

bool TRegistry::OpenKey(const std::wstring& path, bool canCreate) {
    // Opened before the old key is closed, so a failed open leaves the current key in use.
    std::unique_ptr<OpenValues> opened = ChosenStore().Open(path, canCreate);
    if (!opened) return false;
    CloseKey();
    open_ = std::move(opened);
    return true;
}

void TRegistry::CloseKey() {
    if (!open_) return;
    // Moved out first: if Commit throws, the accessor already counts as closed and a second
    // CloseKey does nothing.
    const std::unique_ptr<OpenValues> closing = std::move(open_);
    closing->Commit();
}

bool TRegistry::ValueExists(const std::wstring& name) const {
    KeptValue ignored;
    return open_ && open_->Query(name, ignored);
}

TRegistry::Raw TRegistry::Query(const std::wstring& name) const {
    // Noted before anything can fail, because Load uses LastRead to tell which values a broken
    // load never reached.
    lastRead_ = name;
    Raw raw;
    if (!QueryIfPresent(name, raw))
        throw ui::Error(resources::MessageId::GetDataFailed, name);
    raw.ansi = AnsiReading(raw.type, Bytes(raw.kept), SystemCodePage());
    return raw;
}

bool TRegistry::QueryIfPresent(const std::wstring& name, Raw& raw) const {
    KeptValue kept;
    if (!open_ || !open_->Query(name, kept)) return false;
    raw.type = kept.type;
    raw.kept = std::move(kept.bytes);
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
    // Declared outside the branch because companion refers to its bytes until TextOf returns.
    // QueryIfPresent leaves lastRead_ on the text's own name.
    Raw exact;
    StoredCompanion companion;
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
    if (!open_ || !open_->Set(name, {type, std::string(static_cast<const char*>(data), size)})) ThrowCannotWrite(name);
}

void TRegistry::Write(const WrittenValue& value) {
    // Recording comes before the filter and needs no open key.
    if (record_) {
        record_->push_back(value);
        return;
    }
    // A refused write ends silently, and a text's companion stays too.
    if (filter_ && !filter_(value)) return;
    if (value.type != REG_SZ) {
        SetValue(value.name, value.type, value.bytes.data(), value.bytes.size());
        return;
    }
    const std::string bytes = StringValueBytes(Utf16(value.text));
    // Stored before the companion is removed, so a failed write keeps the old pair. It also throws
    // when no key is open, before open_ is used below.
    SetValue(value.name, REG_SZ, bytes.data(), bytes.size());
    // The text itself is exact now: no companion of an earlier version outlives it.
    if (!open_->Remove(value.name + kExactTextSuffix)) ThrowCannotWrite(value.name);
}

void TRegistry::WriteBool(const std::wstring& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteInteger(const std::wstring& name, std::int32_t value) {
    // Keeps the integer's four bytes in memory order, low byte first: 258 becomes 02 01 00 00.
    Write({name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof(value)), {}});
}

void TRegistry::WriteString(const std::wstring& name, const std::wstring& value) {
    Write({name, REG_SZ, {}, value});
}

void TRegistry::WriteBinaryData(const std::wstring& name, const void* buffer, std::size_t size) {
    Write({name, REG_BINARY, std::string(static_cast<const char*>(buffer), size), {}});
}

}  // namespace settings
