// The registry accessor the windows load and save their settings through: one key of the
// current user's part at a time, with the kinds and byte lengths of the 8-bit (ANSI) functions.
#pragma once
#include "../ui/Win.h"

#include <cstdint>
#include <string>

namespace settings {

class TRegistry {
public:
    TRegistry();  // on HKEY_CURRENT_USER, asking for read and write access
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
    std::wstring ReadString(const std::wstring& name) const;  // decoded from the ANSI code page
    std::size_t ReadBinaryData(const std::wstring& name, void* buffer, std::size_t size) const;

    void WriteBool(const std::wstring& name, bool value);
    void WriteInteger(const std::wstring& name, std::int32_t value);
    void WriteString(const std::wstring& name, const std::wstring& value);  // to the ANSI code page
    void WriteBinaryData(const std::wstring& name, const void* buffer, std::size_t size);

    // The call that writes a value; tests replace it to make a write fail.
    using SetValueFn = LSTATUS (*)(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD size);
    static LSTATUS SystemSetValue(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD size);
    static SetValueFn SetValueCall;
    // Live accessors with an open key, for leak checks.
    static int OpenKeys();

private:
    struct Raw {
        DWORD type = 0;
        std::string bytes;
    };
    Raw Query(const std::wstring& name) const;
    void Write(const std::wstring& name, DWORD type, const void* data, std::size_t size);

    HKEY root_ = HKEY_CURRENT_USER;
    HKEY key_ = nullptr;
};

}  // namespace settings
