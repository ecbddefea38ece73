#include "ValueRules.h"

#include "../ui/ErrorText.h"
#include "../ui/Scaling.h"

#include <algorithm>
#include <cstring>

namespace settings {

namespace {
[[noreturn]] void InvalidType(std::wstring_view name) {
    throw ui::Error(resources::MessageId::InvalidDataType, name);
}
// Little-endian UTF-16 code units; an odd last byte is none.
std::u16string CodeUnits(std::span<const std::uint8_t> bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return units;
}
}  // namespace

std::int32_t DecodeInteger(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
    if (data.size() > 4) throw ui::Error(resources::MessageId::GetDataFailed, name);
    if (type != kDword) InvalidType(name);
    std::uint32_t raw = 0;  // a short DWORD keeps zero in its missing high bytes
    for (size_t i = 0; i < data.size(); ++i) raw |= std::uint32_t{data[i]} << (8 * i);
    return static_cast<std::int32_t>(raw);
}

bool DecodeBool(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
    return DecodeInteger(name, type, data) != 0;
}

std::string DecodeString(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
    if (data.empty()) return {};
    if (type != kString && type != kExpandString) InvalidType(name);
    auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    return std::string(data.begin(), end);
}

std::size_t DecodeBinary(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data,
                         std::span<std::uint8_t> out) {
    if (type == kString || type == kExpandString || type == kDword || data.size() > out.size())
        InvalidType(name);
    std::copy(data.begin(), data.end(), out.begin());
    return data.size();
}

std::u16string DecodeText(std::string_view ansi, const StoredCompanion* companion, const CodePage& codePage) {
    // The exact text counts only while it is still what the stored text says: a value changed
    // since by anyone else is read as it now stands.
    if (companion && companion->type == kBinary && companion->data.size() % 2 == 0) {
        std::u16string text = CodeUnits(companion->data);
        if (codePage.toAnsi(text) == ansi) return text;
    }
    return codePage.fromAnsi(ansi);
}

bool IsTextKind(std::uint32_t type) { return type == kString || type == kExpandString || type == kMultiString; }

std::string AnsiReading(std::uint32_t type, std::span<const std::uint8_t> kept, const CodePage& codePage) {
    if (!IsTextKind(type)) return std::string(kept.begin(), kept.end());
    const std::u16string units = CodeUnits(kept);
    std::string ansi = codePage.toAnsi(units);
    // A single text of whole code units that lacks its terminating zero is handed over with one.
    if (type != kMultiString && kept.size() % 2 == 0 && !units.empty() && units.back() != u'\0') ansi += '\0';
    return ansi;
}

std::u16string KeptText(std::span<const std::uint8_t> kept) {
    std::u16string units = CodeUnits(kept);
    units.resize(std::min(units.size(), units.find(u'\0')));
    return units;
}

std::u16string TextOf(std::u16string_view kept, const StoredCompanion* companion, const CodePage& codePage) {
    const std::string ansi = codePage.toAnsi(kept);
    // A text the code page cannot give back was written by a Unicode writer: it is the whole text.
    if (codePage.fromAnsi(ansi) != kept) return std::u16string(kept);
    return DecodeText(ansi, companion, codePage);
}

void ThrowCannotWrite(std::wstring_view name) { throw ui::Error(resources::MessageId::SetDataFailed, name); }

namespace {
// The smallest int stays itself, as two's complement negation leaves it.
int Negated(int v) { return static_cast<int>(static_cast<std::uint32_t>(-static_cast<std::int64_t>(v))); }
}  // namespace

// As the system's MulDiv rounds a font's size.
int HeightFromPointSize(int points, int pixelsPerInch) { return Negated(ui::MulDivRound(points, pixelsPerInch, 72)); }
int PointSizeFromHeight(int height, int pixelsPerInch) { return Negated(ui::MulDivRound(height, 72, pixelsPerInch)); }

}  // namespace settings
