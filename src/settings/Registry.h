// The registry accessor the windows load and save their settings through: one key of the
// current user's part at a time (or the settings file, which keeps the same values), with the
// kinds and byte lengths of the 8-bit (ANSI) functions.
//
// Values are read and written with the wide functions, so a text comes back exactly whoever
// wrote it ("Ωμέγα", a path with such characters), while a program reading the key through the
// ANSI functions still gets the code page's form. Kinds, lengths and messages are taken from
// that ANSI form, as the 8-bit functions report them. An earlier version kept a text the code
// page could not hold beside its ANSI form, as a companion value of the same name plus ".UTF16"
// holding its UTF-16 code units (binary): it is read while the code page's form of it is still
// the stored text, and removed when the text is next written.
#pragma once
#include "../ui/Win.h"
#include "../core/settings/ValueRules.h"
#include "ValueStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace settings {

// One value as a window writes it: its kind and bytes, or for a text (REG_SZ) its text.
struct WrittenValue {
    std::wstring name;
    DWORD type = 0;
    std::string bytes;
    std::wstring text;
    bool operator==(const WrittenValue&) const = default;
};

// The system's ANSI code page, as the 8-bit registry functions convert with it.
const CodePage& SystemCodePage();

class TRegistry {
public:
    // On the store chosen at start-up (ValueStore.h): the current user's part of the registry,
    // asking for read and write access, or the settings file.
    TRegistry() = default;
    // An accessor on these values, as if their key were open.
    explicit TRegistry(std::unique_ptr<OpenValues> values);
    // An accessor that opens no key: every write is only appended to record, in order.
    explicit TRegistry(std::vector<WrittenValue>& record);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    ~TRegistry();

    // Paths start at the root with a leading "\"; a trailing "\" names the same key.
    bool KeyExists(const std::wstring& path) const;
    bool OpenKey(const std::wstring& path, bool canCreate);
    // Closes the key; the settings file is written now, and a failure to is thrown.
    void CloseKey();

    bool ValueExists(const std::wstring& name) const;
    bool ReadBool(const std::wstring& name) const;
    std::int32_t ReadInteger(const std::wstring& name) const;
    std::wstring ReadString(const std::wstring& name) const;  // see the companion above
    std::size_t ReadBinaryData(const std::wstring& name, void* buffer, std::size_t size) const;
    // The value the last read was asked for (the one that failed, when a read fails).
    const std::wstring& LastRead() const { return lastRead_; }

    void WriteBool(const std::wstring& name, bool value);
    void WriteInteger(const std::wstring& name, std::int32_t value);
    void WriteString(const std::wstring& name, const std::wstring& value);  // see the companion
    void WriteBinaryData(const std::wstring& name, const void* buffer, std::size_t size);

    // Asked before each write; false leaves the stored value as it is.
    void SetWriteFilter(std::function<bool(const WrittenValue&)> keep) { filter_ = std::move(keep); }

private:
    // A value as the registry keeps it, and its bytes as the ANSI functions report them.
    struct Raw {
        DWORD type = 0;
        std::string kept;
        std::string ansi;
    };
    Raw Query(const std::wstring& name) const;
    bool QueryIfPresent(const std::wstring& name, Raw& raw) const;
    void Write(const WrittenValue& value);
    void SetValue(const std::wstring& name, DWORD type, const void* data, std::size_t size);

    std::unique_ptr<OpenValues> open_;
    std::vector<WrittenValue>* record_ = nullptr;
    std::function<bool(const WrittenValue&)> filter_;
    mutable std::wstring lastRead_;
};

}  // namespace settings
