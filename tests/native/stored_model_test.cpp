/*
 * Checks the table of stored values and the model that holds them. The first test walks the
 * table's lines in order and sets each beside a fresh model. The second puts numbers through
 * Repaired, which needs no model. The third drives one model through sets and a reset while
 * OnChange gathers the ids it tells, so the order of its steps decides the count at its end.
 */
#include "core/settings/StoredModel.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace settings;

std::wstring Folded(const wchar_t* name) {
    std::wstring s(name);
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// The store's names are compared without regard to ASCII case, and the windows load and save
// their values as one block each, in the windows' order of creation.
TEST(StoredModel, EveryNameOnceAndEachWindowsValuesTogetherInWindowOrder) {
    std::set<std::wstring> names;
    // The groups' numbers may stay or rise from line to line but not fall, so a window's lines
    // split in two are caught: 0, 0, 1, 0 fails at the last.
    int lastGroup = 0;
    for (const StoredLine& line : StoredLines()) {
        const std::wstring name(line.name);
        EXPECT_TRUE(names.insert(Folded(line.name)).second) << "twice: " << std::string(name.begin(), name.end());
        EXPECT_GE(static_cast<int>(line.group), lastGroup) << "out of its window's block";
        lastGroup = static_cast<int>(line.group);
        EXPECT_EQ(line.kind == Kind::Text, std::holds_alternative<std::wstring>(StoredModel().Get(line.id)));
    }
    // The set keeps a name once, so this holds only with as many different names as Count's
    // number.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(ValueId::Count));
    std::vector<ValueId> textPosition;
    for (const StoredLine* line : LinesOf(Group::TextPosition)) textPosition.push_back(line->id);
    EXPECT_EQ(textPosition, (std::vector<ValueId>{ValueId::GTextAlign, ValueId::VTextAlign}));
}

TEST(StoredModel, StoredNumbersAreRepairedAndBroughtIntoTheirRange) {
    struct Case {
        ValueId id;
        int stored, held;
    };
    // Interval and Long go to the nearer end of their range: 100 becomes 300, 20000 becomes 9999.
    // The others that change go to a fixed value instead: Opacity 37 becomes 100, though 35 is
    // accepted.
    const Case cases[] = {
        {ValueId::Interval, 100, 300},     {ValueId::Interval, 20000, 9999}, {ValueId::Interval, 2500, 2500},
        {ValueId::Long, 0, 1},             {ValueId::Long, 1000, 250},       {ValueId::Long, -5, 1},
        {ValueId::Opacity, 37, 100},       {ValueId::Opacity, 35, 35},       {ValueId::Opacity, 5, 100},
        {ValueId::FrameMethod, 5, 0},      {ValueId::Language, 1, 1},        {ValueId::Language, -1, 0},
        {ValueId::TrayIcon, 7, 1},         {ValueId::HotKey, 0x10000, 0},    {ValueId::HotKey, 0x0678, 0x0678},
        {ValueId::GTextAlign, 7, 7},  // the list itself shows nothing selected for it
    };
    for (const Case& c : cases)
        EXPECT_EQ(Repaired(LineOf(c.id), c.stored), c.held) << static_cast<int>(c.id) << " " << c.stored;
    EXPECT_EQ(RangeOf(ValueId::Interval).least, 300);
    EXPECT_EQ(RangeOf(ValueId::Long).most, 250);
}

TEST(StoredModel, StartsAtTheInitialValuesAndTellsOnlyRealChanges) {
    StoredModel model;
    EXPECT_EQ(model.Number(ValueId::Interval), 1000);
    EXPECT_EQ(model.Number(ValueId::GTextAlign), 3);
    EXPECT_TRUE(model.On(ValueId::FlashLimit));
    EXPECT_EQ(model.TextOf(ValueId::Text), resources::Text(resources::TextId::MainFrameTextDefault,
                                                           resources::Language::Russian));
    EXPECT_EQ(model.TextOf(ValueId::FontName), L"") << "the window's design gives it";
    std::vector<ValueId> told;
    model.OnChange = [&](ValueId id) { told.push_back(id); };
    // Interval holds 1000 already, so this set must tell nothing.
    model.Set(ValueId::Interval, 1000);
    model.Set(ValueId::Interval, 2000);
    model.Set(ValueId::Text, std::wstring(L"Ωμέγα"));
    model.Reset(Group::Main, resources::Language::English);
    EXPECT_EQ(model.Number(ValueId::Interval), 1000);
    EXPECT_EQ(model.TextOf(ValueId::Text),
              resources::Text(resources::TextId::MainFrameTextDefault, resources::Language::English));
    EXPECT_EQ(model.Number(ValueId::VTextAlign), 1) << "another window's values stay";
    // 2000 and the text; then the English text, the English picture line and 1000 again.
    EXPECT_EQ(told.size(), 5u);
}

}  // namespace
