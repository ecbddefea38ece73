#include "Registry.h"

#include "../ui/AnsiText.h"
#include "../ui/ErrorText.h"
#include "ValueRules.h"

#include <span>

namespace settings {

using ui::FromAnsi;
using ui::ToAnsi;

namespace {
int g_openKeys = 0;

std::string RelativePath(const std::wstring& path) {
    std::wstring p = path;
    while (!p.empty() && p.front() == L'\\') p.erase(p.begin());
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    return ToAnsi(p);
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
}  // namespace

LSTATUS TRegistry::SystemSetValue(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD size) {
    return RegSetValueExA(key, name, 0, type, data, size);
}

TRegistry::SetValueFn TRegistry::SetValueCall = &TRegistry::SystemSetValue;

int TRegistry::OpenKeys() { return g_openKeys; }

TRegistry::TRegistry() = default;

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
    std::string rel = RelativePath(path);
    LSTATUS status =
        canCreate ? RegCreateKeyExA(root_, rel.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr)
                  : RegOpenKeyExA(root_, rel.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS) return false;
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
    return RegQueryValueExA(key_, ToAnsi(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

TRegistry::Raw TRegistry::Query(const std::wstring& name) const {
    Raw raw;
    std::string ansi = ToAnsi(name);
    DWORD size = 0;
    if (!key_ || RegQueryValueExA(key_, ansi.c_str(), nullptr, &raw.type, nullptr, &size) != ERROR_SUCCESS)
        throw ui::Error(ui::FormatMessageText(L"Failed to get data for '%s'", name));
    raw.bytes.resize(size);
    if (size > 0 && RegQueryValueExA(key_, ansi.c_str(), nullptr, &raw.type,
                                     reinterpret_cast<BYTE*>(raw.bytes.data()), &size) != ERROR_SUCCESS)
        throw ui::Error(ui::FormatMessageText(L"Failed to get data for '%s'", name));
    raw.bytes.resize(size);
    return raw;
}

bool TRegistry::ReadBool(const std::wstring& name) const {
    Raw raw = Query(name);
    return DecodeBool(name, raw.type, Bytes(raw.bytes));
}

std::int32_t TRegistry::ReadInteger(const std::wstring& name) const {
    Raw raw = Query(name);
    return DecodeInteger(name, raw.type, Bytes(raw.bytes));
}

std::wstring TRegistry::ReadString(const std::wstring& name) const {
    Raw raw = Query(name);
    return FromAnsi(DecodeString(name, raw.type, Bytes(raw.bytes)));
}

std::size_t TRegistry::ReadBinaryData(const std::wstring& name, void* buffer, std::size_t size) const {
    Raw raw = Query(name);
    return DecodeBinary(name, raw.type, Bytes(raw.bytes),
                        std::span<std::uint8_t>(static_cast<std::uint8_t*>(buffer), size));
}

void TRegistry::Write(const std::wstring& name, DWORD type, const void* data, std::size_t size) {
    if (!key_ || SetValueCall(key_, ToAnsi(name).c_str(), type, static_cast<const BYTE*>(data),
                              static_cast<DWORD>(size)) != ERROR_SUCCESS)
        ThrowCannotWrite(name);
}

void TRegistry::WriteBool(const std::wstring& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteInteger(const std::wstring& name, std::int32_t value) {
    Write(name, REG_DWORD, &value, sizeof(value));
}

void TRegistry::WriteString(const std::wstring& name, const std::wstring& value) {
    std::string ansi = ToAnsi(value);
    Write(name, REG_SZ, ansi.c_str(), ansi.size() + 1);
}

void TRegistry::WriteBinaryData(const std::wstring& name, const void* buffer, std::size_t size) {
    Write(name, REG_BINARY, buffer, size);
}

}  // namespace settings
