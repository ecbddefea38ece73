#include "Texts.h"

#include "Languages.h"

namespace resources {

std::wstring_view Text(TextId id, Language language) {
    return LanguageOf(language).texts[static_cast<std::size_t>(id)].text;
}

std::wstring_view Message(MessageId id) { return kMessages[static_cast<std::size_t>(id)].text; }

bool IsLanguage(int value) { return value >= 0 && value < kLanguageCount; }

const LanguageInfo& LanguageOf(Language language) {
    const int at = static_cast<int>(language);
    return kLanguages[IsLanguage(at) ? at : 0];
}

std::wstring LanguageSwitches() {
    std::wstring switches;
    for (const LanguageInfo& language : kLanguages) {
        if (!switches.empty()) switches += L", ";
        switches += L"/lang=" + std::wstring(language.code);
    }
    return switches;
}

TextId CountedForm(TextId one, int count, Language language) {
    return static_cast<TextId>(static_cast<int>(one) + LanguageOf(language).countedForm(count));
}

std::wstring Format(std::wstring_view pattern, std::initializer_list<FormatArg> args) {
    std::wstring out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        if (c == L'%' && i + 1 < pattern.size()) {
            const wchar_t kind = pattern[i + 1];
            if (kind == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            if ((kind == L's' || kind == L'd') && next != args.end()) {
                out += next->Text();
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::wstring ArgumentKinds(std::wstring_view pattern) {
    std::wstring kinds;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != L'%') continue;
        if (pattern[i + 1] == L's' || pattern[i + 1] == L'd') kinds += pattern[i + 1];
        ++i;
    }
    return kinds;
}

}  // namespace resources
