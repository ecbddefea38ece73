// The languages the program speaks, one line each, in the order of the stored "Language" value's
// numbers (0 the first). Another language is a file of its texts and its counted forms (like
// TextsEnglish.cpp) and one line here: the options window's choice, the "/lang=" switch and the
// checks of the installer's and the read-mes' lists all read this table.
#pragma once
#include "Texts.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace resources {

struct LanguageInfo {
    Language language;               // its number, its place in the table
    std::wstring_view code;          // "/lang=<code>" picks it for one run
    const TextEntry* texts;          // every text, in the ids' order
    int (*countedForm)(int count);   // a count's form: 0 for RefreshesOne, 1 Few, 2 Many
    std::wstring_view caption;       // its own name, as its choice shows it in every language
    std::string_view installerName;  // the installer maker's name for its language
};

// Each language's file holds its texts and its counted forms.
extern const TextEntry kRussianTexts[kTextCount];
int RussianCountedForm(int count);
extern const TextEntry kEnglishTexts[kTextCount];
int EnglishCountedForm(int count);

inline constexpr LanguageInfo kLanguages[] = {
    {Language::Russian, L"ru", kRussianTexts, RussianCountedForm, L"Русский", "Russian"},
    {Language::English, L"en", kEnglishTexts, EnglishCountedForm, L"English", "English"},
};
inline constexpr int kLanguageCount = static_cast<int>(std::size(kLanguages));

constexpr bool InLanguageOrder() {
    for (int i = 0; i < kLanguageCount; ++i)
        if (static_cast<int>(kLanguages[i].language) != i) return false;
    return true;
}
static_assert(InLanguageOrder(), "each language at the place of its number");

// The language's line; a number out of the table is the first language.
const LanguageInfo& LanguageOf(Language language);
// Every language's switch, in the table's order: "/lang=ru, /lang=en".
std::wstring LanguageSwitches();

}  // namespace resources
