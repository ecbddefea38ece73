// The registry accessor the windows load and save their settings through: one key of the
// current user's part at a time, with the kinds and byte lengths of the 8-bit (ANSI) functions.
//
// A text the ANSI code page cannot hold ("Ωμέγα", a path with such characters) is stored as the
// code page reads it, exactly as any other text, and beside it a companion value of the same
// name plus ".UTF16" holding the text's UTF-16 code units (binary). Reading takes the companion
// only while the code page's form of it is still the stored text; a text that needs none
// removes it. Kinds, lengths and messages are those of the ANSI value alone.
#pragma once
#include "../ui/Win.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace settings {

// One value as a window writes it: its kind and bytes, and for a text the exact text, which
// the bytes may hold only in part.
struct WrittenValue {
    std::wstring name;
    DWORD type = 0;
    std::string bytes;
    std::wstring text;
    bool operator==(const WrittenValue&) const = default;
};

class TRegistry {
public:
    TRegistry();  // on HKEY_CURRENT_USER, asking for read and write access
    // An accessor that opens no key: every write is only appended to record, in order.
    explicit TRegistry(std::vector<WrittenValue>& record);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    ~TRegistry();

    // Paths start at the root with a leading "\"; a trailing "\" names the same key.
    bool KeyExists(const std::wstring& path) const;
    bool OpenKey(const std::wstring& path, bool canCreate);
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

    // The calls that open the key and write a value; tests replace them to make them fail.
    using OpenKeyFn = LSTATUS (*)(HKEY root, LPCSTR path, bool canCreate, HKEY* key);
    using SetValueFn = LSTATUS (*)(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD size);
    static LSTATUS SystemOpenKey(HKEY root, LPCSTR path, bool canCreate, HKEY* key);
    static LSTATUS SystemSetValue(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD size);
    static OpenKeyFn OpenKeyCall;
    static SetValueFn SetValueCall;
    // Live accessors with an open key, for leak checks.
    static int OpenKeys();

private:
    struct Raw {
        DWORD type = 0;
        std::string bytes;
    };
    Raw Query(const std::wstring& name) const;
    bool QueryIfPresent(const std::string& ansiName, Raw& raw) const;
    void Write(const WrittenValue& value);
    void SetValue(const std::wstring& reportedName, const std::string& ansiName, DWORD type,
                  const void* data, std::size_t size);

    HKEY root_ = HKEY_CURRENT_USER;
    HKEY key_ = nullptr;
    std::vector<WrittenValue>* record_ = nullptr;
    std::function<bool(const WrittenValue&)> filter_;
    mutable std::wstring lastRead_;
};

}  // namespace settings
