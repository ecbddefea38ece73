#include "core/resources/Texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace resources;

const Language kLanguages[] = {Language::Russian, Language::English};

// The kinds of a pattern's arguments in order, as Format takes them: 's' and 'd' ("%%" is none).
std::wstring ArgumentKinds(std::wstring_view pattern) {
    std::wstring kinds;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != L'%') continue;
        if (pattern[i + 1] == L's' || pattern[i + 1] == L'd') kinds += pattern[i + 1];
        ++i;
    }
    return kinds;
}

TEST(Texts, EveryIdHasATextInEveryLanguageWithTheSameArguments) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const TextId id = static_cast<TextId>(i);
        SCOPED_TRACE(testing::Message() << "text id " << i);
        EXPECT_EQ(kRussianTexts[i].id, id);
        EXPECT_EQ(kEnglishTexts[i].id, id);
        for (Language language : kLanguages) EXPECT_FALSE(Text(id, language).empty());
        EXPECT_EQ(ArgumentKinds(Text(id, Language::English)), ArgumentKinds(Text(id, Language::Russian)));
    }
}

TEST(Texts, TheLanguageChoiceReadsTheSameInEveryLanguage) {
    for (TextId id : {TextId::OptionsLanguageLabel, TextId::OptionsRussian, TextId::OptionsEnglish})
        EXPECT_EQ(Text(id, Language::English), Text(id, Language::Russian));
    EXPECT_NE(Text(TextId::OptionsLanguageNextStart, Language::English),
              Text(TextId::OptionsLanguageNextStart, Language::Russian));
}

// A text as UTF-8 with every run of white space made one space, as a read-me wraps it.
std::string Words(std::wstring_view text) {
    std::string out;
    bool space = false;
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\r' || c == L'\n' || c == L'\t') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        const auto u = static_cast<std::uint32_t>(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string FileWords(const char* relative) {
    std::ifstream in(std::string(VISTREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

TEST(Texts, TheFlashingWarningReadsTheSameInBothReadMes) {
    for (const char* readMe : {"README.md", "packaging/readme.txt"}) {
        const std::string words = FileWords(readMe);
        for (Language language : kLanguages)
            EXPECT_NE(words.find(Words(Text(TextId::FlashWarning, language))), std::string::npos)
                << readMe << " in language " << static_cast<int>(language);
    }
}

TEST(Texts, ArgumentsFillTheirPlacesInOrder) {
    const struct {
        const wchar_t* pattern;
        std::wstring expected;
        std::wstring kinds;
    } cases[] = {
        {L"При %d Гц: %d мс — %d %s", L"При 60 Гц: 17 мс — 1 обновление", L"ddds"},
        {L"%s", L"x", L"s"},
        {L"100%% %d", L"100% 60", L"d"},
        {L"no places", L"no places", L""},
        {L"a trailing %", L"a trailing %", L""},
        {L"%q stays", L"%q stays", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
        if (c.kinds == L"ddds") EXPECT_EQ(Format(c.pattern, {60, 17, 1, L"обновление"}), c.expected);
        else if (c.kinds == L"s") EXPECT_EQ(Format(c.pattern, {L"x"}), c.expected);
        else EXPECT_EQ(Format(c.pattern, {60}), c.expected);
        EXPECT_EQ(ArgumentKinds(c.pattern), c.kinds);
    }
    EXPECT_EQ(Format(L"%d and %s", {7}), L"7 and %s") << "a place with no argument stays as it is";
}

TEST(Texts, CountsTakeTheirLanguagesForms) {
    const struct {
        int count;
        TextId russian, english;
    } cases[] = {
        {0, TextId::RefreshesMany, TextId::RefreshesMany}, {1, TextId::RefreshesOne, TextId::RefreshesOne},
        {2, TextId::RefreshesFew, TextId::RefreshesMany},  {4, TextId::RefreshesFew, TextId::RefreshesMany},
        {5, TextId::RefreshesMany, TextId::RefreshesMany}, {11, TextId::RefreshesMany, TextId::RefreshesMany},
        {14, TextId::RefreshesMany, TextId::RefreshesMany}, {21, TextId::RefreshesOne, TextId::RefreshesMany},
        {22, TextId::RefreshesFew, TextId::RefreshesMany}, {111, TextId::RefreshesMany, TextId::RefreshesMany},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(CountedForm(TextId::RefreshesOne, c.count, Language::Russian), c.russian);
        EXPECT_EQ(CountedForm(TextId::RefreshesOne, c.count, Language::English), c.english);
    }
}

TEST(Texts, OnlyTheTwoNumbersAreLanguages) {
    for (int value : {-1, 2, 100}) EXPECT_FALSE(IsLanguage(value)) << value;
    for (int value : {0, 1}) EXPECT_TRUE(IsLanguage(value)) << value;
}

}  // namespace
