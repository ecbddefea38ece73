/*
 * Checks the table of texts by itself, then against the files that repeat it, then the functions
 * that fill and choose texts. Russian serves as the measure for the other languages in several
 * tests. The installer's script and the read-mes are read from the source tree at run time, so a
 * change to a language or to the flashing warning has to be made in them too. Table texts are wide
 * and the files are bytes, so Words turns the former into UTF-8 before they are compared.
 */
#include "core/resources/Languages.h"
#include "core/resources/Texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace resources;

TEST(Texts, EveryIdHasATextInEveryLanguageWithTheSameArguments) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const TextId id = static_cast<TextId>(i);
        SCOPED_TRACE(testing::Message() << "text id " << i);
        for (const LanguageInfo& language : kLanguages) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(language.code)));
            // A text is found by its id's number, so each language's rows must stand in the order
            // of the ids.
            EXPECT_EQ(language.texts[i].id, id);
            EXPECT_FALSE(Text(id, language.language).empty());
            // Arguments are given by position, whatever the language, so a translation with its
            // places in another order or of other kinds would be filled wrongly.
            EXPECT_EQ(ArgumentKinds(Text(id, language.language)), ArgumentKinds(Text(id, Language::Russian)));
        }
    }
}

TEST(Texts, TheLanguageChoiceReadsTheSameInEveryLanguage) {
    for (const LanguageInfo& language : kLanguages)
        EXPECT_EQ(Text(TextId::OptionsLanguageLabel, language.language),
                  Text(TextId::OptionsLanguageLabel, Language::Russian));
    // Were the language ignored, the check above would still pass; this one would not.
    EXPECT_NE(Text(TextId::OptionsLanguageNextStart, Language::English),
              Text(TextId::OptionsLanguageNextStart, Language::Russian));
}

// Each language has a switch of its own and its own name; a number out of the table reads as the
// first language.
TEST(Texts, EveryLanguageHasItsOwnSwitchAndName) {
    for (const LanguageInfo& a : kLanguages) {
        EXPECT_FALSE(a.code.empty());
        EXPECT_FALSE(a.caption.empty());
        EXPECT_FALSE(a.installerName.empty());
        for (const LanguageInfo& b : kLanguages) {
            // Entries are told apart by address, so two with equal contents are still compared.
            if (&a == &b) continue;
            EXPECT_NE(a.code, b.code);
            EXPECT_NE(a.caption, b.caption);
            EXPECT_NE(a.installerName, b.installerName);
        }
    }
    // One past the last number and one below the first: both must give the first entry itself,
    // hence the addresses.
    EXPECT_EQ(&LanguageOf(static_cast<Language>(kLanguageCount)), &kLanguages[0]);
    EXPECT_EQ(&LanguageOf(static_cast<Language>(-1)), &kLanguages[0]);
    EXPECT_EQ(Text(TextId::Cancel, static_cast<Language>(kLanguageCount)), Text(TextId::Cancel, Language::Russian));
}

// A text as UTF-8 with every run of white space made one space, as a read-me wraps it.
std::string Words(std::wstring_view text) {
    std::string out;
    bool space = false;
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\r' || c == L'\n' || c == L'\t') {
            // The space is only noted here and written before the next visible character, so none
            // is left at either end: " a \r\n b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        const auto u = static_cast<std::uint32_t>(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes: U+041F gives D0 9F.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes: U+2014 gives E2 80 94.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Folds white space as Words does, but byte by byte. That cannot split a letter, as the bytes of a
// longer UTF-8 character are all 0x80 or above. A file that cannot be opened gives an empty
// string, in which no warning is found.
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
        for (const LanguageInfo& language : kLanguages)
            EXPECT_NE(words.find(Words(Text(TextId::FlashWarning, language.language))), std::string::npos)
                << readMe << " in language " << Words(language.code);
    }
}

// The installer and the read-mes speak the table's languages, no more and no fewer: the installer
// declares each with every text of its own in it, each read-me has a part named by each one's
// own name, and the read-mes and the help in every language (which has the table's list) name
// every "/lang=" switch.
std::string FileText(const char* relative) {
    // The line breaks stay as they are in the file, since the caller goes through it line by line.
    std::ifstream in(std::string(VISTREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast matters: toupper is undefined for a negative char other than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(Texts, TheInstallerAndTheReadMesSpeakTheTablesLanguages) {
    // The script writes a language in two ways: by its name in the MUI_LANGUAGE macro, and in
    // capitals after LANG_ in the texts.
    std::set<std::string> installerNames, installerIds;
    for (const LanguageInfo& language : kLanguages) {
        installerNames.insert(std::string(language.installerName));
        installerIds.insert(Upper(language.installerName));
    }
    const std::string script = FileText("packaging/Vistrel.nsi");
    ASSERT_FALSE(script.empty());
    std::set<std::string> declared;
    // A multiset, so that a text declared twice in one language is seen as well as one left out.
    std::map<std::string, std::multiset<std::string>> textLanguages;  // a text's name: its languages
    std::istringstream lines(script);
    std::smatch m;
    const std::regex language(R"re(^!insertmacro MUI_LANGUAGE "([^"]+)")re");
    // Group 3 is the language. Group 2 is a LangString's name and stays unmatched for a version
    // key, whose name is then group 4. The "version " put before that name keeps the two sorts
    // apart, as a LangString's name here holds no space.
    const std::regex text(R"re(^(LangString (\S+)|VIAddVersionKey /LANG=) *\$\{LANG_([A-Z]+)\} +"?([^" ]+))re");
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, language)) declared.insert(m[1]);
        if (std::regex_search(line, m, text))
            textLanguages[m[2].matched ? m[2].str() : "version " + m[4].str()].insert(m[3]);
    }
    EXPECT_EQ(declared, installerNames) << "the installer's languages";
    // Without this the loop below would pass if the pattern matched nothing.
    EXPECT_GE(textLanguages.size(), 2u);
    for (const auto& [name, languages] : textLanguages)
        EXPECT_EQ(languages, std::multiset<std::string>(installerIds.begin(), installerIds.end()))
            << name << ": once in every language";

    const std::string readMe = FileText("packaging/readme.txt"), repoReadMe = FileText("README.md");
    std::set<std::string> parts;
    std::istringstream readMeLines(readMe);
    // A part's heading is its language's name between two dashes. Dash and space take 4 bytes in
    // UTF-8, so "— English —" has 15 bytes and leaves 15 - 8 = 7 for the name. The closing dash
    // must be the line's last character, as getline takes off only the '\n'.
    for (std::string line; std::getline(readMeLines, line);)
        if (line.starts_with("\u2014 ") && line.ends_with(" \u2014")) parts.insert(line.substr(4, line.size() - 8));
    std::set<std::string> captions;
    for (const LanguageInfo& language : kLanguages) {
        SCOPED_TRACE(Words(language.code));
        captions.insert(Words(language.caption));
        EXPECT_NE(repoReadMe.find("**" + Words(language.caption) + ".**"), std::string::npos) << "README.md's part";
        const std::string option = "/lang=" + Words(language.code);
        EXPECT_NE(readMe.find(option), std::string::npos) << "the read-me names " << option;
        EXPECT_NE(repoReadMe.find(option), std::string::npos) << "README.md names " << option;
        // Every language's help is searched for every language's switch, as the list is put into
        // each text by Format.
        for (const LanguageInfo& help : kLanguages)
            EXPECT_NE(Words(Format(Text(TextId::HelpFeatures, help.language), {LanguageSwitches()})).find(option),
                      std::string::npos)
                << "the help in " << Words(help.code) << " names " << option;
    }
    // Whole sets are compared, so a part for a language the table lacks fails too.
    EXPECT_EQ(parts, captions) << "the read-me's parts";
}

TEST(Texts, ArgumentsFillTheirPlacesInOrder) {
    const struct {
        const wchar_t* pattern;
        std::wstring expected;
        // One letter for each place, in order; "%%", an unknown "%q" and a "%" at the end count as
        // none.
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
        // The kinds choose the arguments, so a case with a new mix of places needs a branch here.
        // The cases without places are given a 60 all the same, which must leave their text
        // unchanged.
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
        // The id passed is RefreshesOne for every count, and the form is chosen from it. Russian
        // goes by the last digit, save for 11 to 14: 21 takes One and 22 Few, but 11 and 111 take
        // Many. English takes One for 1 alone.
        EXPECT_EQ(CountedForm(TextId::RefreshesOne, c.count, Language::Russian), c.russian);
        EXPECT_EQ(CountedForm(TextId::RefreshesOne, c.count, Language::English), c.english);
    }
}

TEST(Texts, OnlyTheTablesNumbersAreLanguages) {
    // LanguageOf answers such numbers with the first language; IsLanguage must refuse them.
    for (int value : {-1, kLanguageCount, 100}) EXPECT_FALSE(IsLanguage(value)) << value;
    for (int value = 0; value < kLanguageCount; ++value) EXPECT_TRUE(IsLanguage(value)) << value;
}

}  // namespace
