// The settings as stored, of any kind and length, read back the way the windows read them: the
// value rules (integers, yes/no values, texts, the style byte), the ANSI reading of bytes kept
// as UTF-16 text, the exact text beside a text (its companion of any kind, any length, odd
// UTF-16 lengths, a stored text that no longer matches), the options window's stored numbers, and the numeric boxes' text. Each read gives
// its value or a message naming the value, and reads nothing past the stored bytes (the bytes
// are copied into a buffer of exactly their size, so the sanitizer sees any overread).
#include "FuzzTarget.h"
#include "core/dialogs/OptionRules.h"
#include "core/settings/ValueRules.h"
#include "core/ui/ErrorText.h"
#include "core/ui/SpinRules.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A code page of the usual shape: ASCII as itself, 0xC0..0xFF as Cyrillic, 0x80..0xBF as
// characters of their own; what it cannot hold becomes '?'.
const settings::CodePage kCodePage{
    [](std::u16string_view text) {
        std::string out;
        for (char16_t c : text) {
            if (c < 0x80) out += static_cast<char>(c);
            else if (c >= 0x410 && c < 0x450) out += static_cast<char>(c - 0x410 + 0xC0);
            else if (c >= 0x2000 && c < 0x2040) out += static_cast<char>(c - 0x2000 + 0x80);
            else out += '?';
        }
        return out;
    },
    [](std::string_view bytes) {
        std::u16string out;
        for (char b : bytes) {
            const unsigned v = static_cast<unsigned char>(b);
            out += static_cast<char16_t>(v < 0x80 ? v : v >= 0xC0 ? v - 0xC0 + 0x410 : v - 0x80 + 0x2000);
        }
        return out;
    }};

const std::wstring kName = L"Value";

bool NamesTheValue(const ui::Error& e) { return e.Message().find(L"'Value'") != std::wstring::npos; }

// The stored bytes on the heap at exactly their length.
std::unique_ptr<std::uint8_t[]> Copy(const std::uint8_t* p, std::size_t n) {
    auto out = std::make_unique<std::uint8_t[]>(n ? n : 1);
    for (std::size_t i = 0; i < n; ++i) out[i] = p[i];
    return out;
}

}  // namespace

VISTREL_FUZZ_TARGET(settings_values_fuzz) {
    fuzz::Input in(data, size);
    const std::uint32_t type = in.Take<std::uint8_t>() % 8;  // every kind the rules tell apart, and more
    const std::size_t valueLength = in.Take<std::uint8_t>();
    const std::uint8_t* raw = nullptr;
    const std::size_t n = in.TakeBytes(valueLength, raw);
    const auto value = Copy(raw, n);
    const std::span<const std::uint8_t> bytes(value.get(), n);

    try {
        const std::int32_t v = settings::DecodeInteger(kName, type, bytes);
        FUZZ_CHECK(type == settings::kDword && n <= 4);
        std::uint32_t expected = 0;
        for (std::size_t i = 0; i < n; ++i) expected |= std::uint32_t{raw[i]} << (8 * i);
        FUZZ_CHECK(static_cast<std::uint32_t>(v) == expected);
        FUZZ_CHECK(settings::DecodeBool(kName, type, bytes) == (v != 0));
    } catch (const ui::Error& e) {
        FUZZ_CHECK(NamesTheValue(e) && !(type == settings::kDword && n <= 4));
    }

    std::string ansi;
    try {
        ansi = settings::DecodeString(kName, type, bytes);
        FUZZ_CHECK(n == 0 || type == settings::kString || type == settings::kExpandString);
        FUZZ_CHECK(ansi.size() <= n && ansi.find('\0') == std::string::npos);
        FUZZ_CHECK(std::equal(ansi.begin(), ansi.end(), raw, [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
        FUZZ_CHECK(ansi.size() == n || raw[ansi.size()] == 0);
    } catch (const ui::Error& e) {
        FUZZ_CHECK(NamesTheValue(e) && n != 0 && type != settings::kString && type != settings::kExpandString);
    }

    const std::size_t capacity = in.Take<std::uint8_t>() % 8;
    std::vector<std::uint8_t> out(capacity + 1, 0xAA);  // one guard byte past the capacity
    try {
        const std::size_t got = settings::DecodeBinary(kName, type, bytes, std::span(out.data(), capacity));
        FUZZ_CHECK(got == n && n <= capacity && std::equal(out.begin(), out.begin() + n, raw));
    } catch (const ui::Error& e) {
        FUZZ_CHECK(NamesTheValue(e));
    }
    FUZZ_CHECK(out[capacity] == 0xAA);

    // The companion: present or not, of any kind, any length.
    const bool hasCompanion = in.TakeBool();
    const std::uint32_t companionType = in.Take<std::uint8_t>() % 5;
    const std::size_t companionLength = in.Take<std::uint8_t>();
    const std::uint8_t* companionRaw = nullptr;
    const std::size_t cn = in.TakeBytes(companionLength, companionRaw);
    const auto companionBytes = Copy(companionRaw, cn);
    const settings::StoredCompanion companion{companionType, {companionBytes.get(), cn}};
    const std::u16string text = settings::DecodeText(ansi, hasCompanion ? &companion : nullptr, kCodePage);
    if (text != kCodePage.fromAnsi(ansi)) {
        // Only a whole, matching UTF-16 companion can stand in for the stored text.
        FUZZ_CHECK(hasCompanion && companionType == settings::kBinary && cn % 2 == 0 && text.size() == cn / 2);
        FUZZ_CHECK(kCodePage.toAnsi(text) == ansi);
    }

    // The same bytes as the registry keeps a text (UTF-16): the ANSI reading computed from them
    // reads as the code page's form of the kept text, and the text of it is the kept text or,
    // for one the code page gives back, what the companion rules say.
    const std::string reading = settings::AnsiReading(type, bytes, kCodePage);
    const std::u16string kept = settings::KeptText(bytes);
    FUZZ_CHECK(kept.size() <= n / 2 && kept.find(u'\0') == std::u16string::npos);
    if (settings::IsTextKind(type)) {
        FUZZ_CHECK(reading.substr(0, reading.find('\0')) == kCodePage.toAnsi(kept));
    } else {
        FUZZ_CHECK(reading.size() == n && std::equal(reading.begin(), reading.end(), raw, [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    }
    const std::u16string keptText = settings::TextOf(kept, hasCompanion ? &companion : nullptr, kCodePage);
    if (keptText != kept) {
        FUZZ_CHECK(kCodePage.fromAnsi(kCodePage.toAnsi(kept)) == kept);
        FUZZ_CHECK(kCodePage.toAnsi(keptText) == kCodePage.toAnsi(kept));
    }

    // Stored numbers of the options window and the numbers typed into a box.
    const int stored = in.Take<std::int32_t>();
    FUZZ_CHECK(dialogs::ClampSwitch(stored) == (stored < 0 ? 0 : stored > 1 ? 1 : stored));
    const int count = in.Take<std::uint8_t>() % 4 + 1;
    const int choice = dialogs::ChoiceOrDefault(stored, count, 0);
    // A stored choice is kept only when it is one of the choices; anything else is the default.
    FUZZ_CHECK(choice >= 0 && choice < count);
    FUZZ_CHECK(choice == stored || ((stored < 0 || stored >= count) && choice == 0));
    if (auto combo = dialogs::HotKeyFromValue(stored)) {
        FUZZ_CHECK(dialogs::IsHotKeyValue(stored) && combo->key == static_cast<unsigned>(stored & 0xFF) && combo->key != 0);
        FUZZ_CHECK(!dialogs::HotKeyText(stored, L"F9").empty());
    }
    // Font sizes of any stored number at any density.
    const int density = in.Take<std::int16_t>();
    (void)settings::HeightFromPointSize(stored, density);
    (void)settings::PointSizeFromHeight(stored, density);

    std::wstring typed;
    while (in.Left() >= 2) typed += static_cast<wchar_t>(in.Take<std::uint16_t>());
    const int lo = stored % 1000, hi = lo + count * 1000;
    if (auto number = ui::spin::ParseNumber(typed)) {
        FUZZ_CHECK(std::to_wstring(*number).size() <= typed.size());
        FUZZ_CHECK(ui::spin::ValueOf(typed, lo) == *number);
    } else {
        FUZZ_CHECK(ui::spin::ValueOf(typed, lo) == lo);
    }
    if (auto leave = ui::spin::ClampOnLeave(typed, lo, hi)) FUZZ_CHECK(*leave == lo || *leave == hi);
    const int step = ui::spin::Step(typed, lo, hi, stored);
    FUZZ_CHECK(step >= lo && step <= hi);

    return 0;
}
