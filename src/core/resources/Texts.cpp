/*
 * Looks up the program's texts and messages by id and fills them with values. Lookups index
 * straight into constant tables by the id's number, so they rely on each table keeping the enum's
 * order and hand back views without building strings. A line with a count takes two steps: the
 * grammar rule picks which word id suits the number, and that word's text then goes into the
 * pattern as one more argument. Nothing here keeps state, so calls may come in any order.
 */
#include "Texts.h"

namespace resources {

// The id's number is used as the index with no check, so it must be below TextId::Count, which is
// a count and not a text.
std::wstring_view Text(TextId id, Language language) {
    // Every value other than English reads the Russian table, a number outside the enum included.
    const TextEntry* table = language == Language::English ? kEnglishTexts : kRussianTexts;
    return table[static_cast<std::size_t>(id)].text;
}

// Takes no language, since one table serves all of them; the id must be below MessageId::Count.
std::wstring_view Message(MessageId id) { return kMessages[static_cast<std::size_t>(id)].text; }

// Works on the raw int, so a number can be tested before it is cast to Language. With two
// languages in the table, 0 and 1 pass, while -1 and 2 do not.
bool IsLanguage(int value) { return value >= 0 && value < kLanguageCount; }

// Returns an id at an offset of 0, 1 or 2 from the one given, so the one, few and many ids must
// stay next to each other in TextId, in that order, and the caller passes the first of them.
TextId CountedForm(TextId one, int count, Language language) {
    // Many is the starting value because it also covers what the Russian branch leaves unmatched:
    // last digits 0 and 5 to 9, and negative counts, whose remainders are never above zero.
    int form = 2;  // many
    if (language == Language::English) {
        // English has two forms, so the few id is never picked here: 1 gives form 0, while 0, 2
        // and 21 give form 2.
        form = count == 1 ? 0 : 2;
    } else {
        // Russian goes by the last digit, except that 11 to 14 take the many form. So 21 gives
        // form 0 and 22 gives form 1, but 12 gives form 2 although it ends in 2.
        const int last2 = count % 100, last = count % 10;
        // Has to be tested before the last digit, or 11 would be taken for a one and 12 to 14 for
        // a few.
        if (last2 >= 11 && last2 <= 14) form = 2;
        else if (last == 1) form = 0;
        else if (last >= 2 && last <= 4) form = 1;
    }
    return static_cast<TextId>(static_cast<int>(one) + form);
}

// Makes one pass over the pattern and appends to a new string. Inserted text is never scanned
// again, so a file name holding "%s" comes out unchanged and uses up no argument. Arguments left
// over at the end are ignored.
std::wstring Format(std::wstring_view pattern, std::initializer_list<FormatArg> args) {
    std::wstring out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        // A "%" that is the pattern's last character has no kind after it, so it is copied as it
        // stands; the length test also keeps the next read inside the view.
        if (c == L'%' && i + 1 < pattern.size()) {
            const wchar_t kind = pattern[i + 1];
            // Uses up no argument. The extra step past the second "%" keeps it from starting a
            // placeholder of its own: "%%d" gives "%d" as plain text.
            if (kind == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            // Both kinds are filled the same way, as the argument itself knows whether it is a
            // number; a "%d" given a text shows that text. Once the arguments run out, the
            // placeholder stays visible: "%s %d" with the single argument "a" gives "a %d".
            if ((kind == L's' || kind == L'd') && next != args.end()) {
                out += next->Text();
                ++next;
                ++i;
                continue;
            }
        }
        // Reached by ordinary characters and by a "%" that starts nothing known. Only the "%" is
        // copied here and the character after it gets its own turn, so "%:" stays "%:".
        out += c;
    }
    return out;
}

}  // namespace resources
