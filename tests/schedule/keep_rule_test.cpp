/*
 * Takes the retention rule from typed text to stored numbers: parsing one field, checking a whole
 * set of entries, limiting stored numbers for the dialog, wording the link, and the commands that
 * join these steps. The plain functions are driven by tables of cases, and Text turns a policy
 * into one string so that a mismatch is readable. The commands run against FakeKeep, a single
 * object acting as store, view and system: a test sets its fields, issues a command and reads the
 * same fields back.
 */
#include "schedule/keep_rule.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/codepage.hpp"

namespace brv::schedule {
namespace {

// Gives mode, newest count, days, weeks and months in that order, the mode as its enum number:
// {Newest, 3, 7, 4, 12} becomes "1 3 7 4 12". The expected strings below rely on this order and on
// 0 for All, 1 for Newest and 2 for ThinOut.
std::string Text(const RetentionPolicy& p) {
  return std::to_string(static_cast<int>(p.mode)) + " " + std::to_string(p.keepLast) + " " +
         std::to_string(p.keepDays) + " " + std::to_string(p.keepWeeks) + " " + std::to_string(p.keepMonths);
}

// The language file as a table: a message the table lacks gives its built-in text.
class Messages : public lang::Messages {
 public:
  std::map<std::wstring, std::wstring> texts;
  std::wstring Text(const lang::Message& message) const override {
    // The lookup goes by the id, so a test can replace single messages and leave the others
    // German. An entry that is present but empty is returned as empty, not as the built-in text.
    const std::wstring id = message.id, builtIn = message.german;
    auto it = texts.find(id);
    return it == texts.end() ? builtIn : it->second;
  }
  void Show(const std::wstring&) override {}
  // A question fails the test outright. Returning false alone would let a command that asks pass
  // unnoticed.
  bool Ask(const std::wstring& text) override {
    ADD_FAILURE() << "the settings ask nothing: " << WideToUtf8(text);
    return false;
  }
};

// The number must fill the whole text: a sign, a trailing blank or a letter refuses it, while
// leading zeros are fine, so "007" gives 7. "99999999999" does not fit a 32-bit int and must come
// back as no value, not wrapped into the range. U+0663 is a digit three in Arabic script and is
// refused as well.
TEST(KeepRule, NumbersAreWholeAndWithinTheirRange) {
  struct Case {
    const wchar_t* text;
    KeepField field;
    // No value means refused. The lower limit depends on the field: "0" is refused for Last but
    // gives 0 for Days, Weeks and Months.
    std::optional<int> value;
  } const cases[] = {
      {L"3", KeepField::Last, 3},       {L"1", KeepField::Last, 1},         {L"999", KeepField::Last, 999},
      {L"007", KeepField::Last, 7},     {L"0", KeepField::Last, std::nullopt}, {L"1000", KeepField::Last, std::nullopt},
      {L"", KeepField::Last, std::nullopt}, {L"-3", KeepField::Days, std::nullopt},
      {L"3 ", KeepField::Days, std::nullopt}, {L"1x", KeepField::Weeks, std::nullopt},
      {L"99999999999", KeepField::Months, std::nullopt}, {L"\u0663", KeepField::Months, std::nullopt},
      {L"0", KeepField::Days, 0},       {L"0", KeepField::Weeks, 0},        {L"0", KeepField::Months, 0},
      {L"999", KeepField::Months, 999}, {L"1000", KeepField::Months, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseKeepNumber(c.text, RangeOf(c.field)), c.value) << static_cast<int>(c.field) << " ["
                                                                   << std::string(c.text, c.text + wcslen(c.text)) << "]";
  }
}

// The policy passed as shown supplies the numbers the chosen mode does not use. Newest with "3"
// takes the 3 and keeps 7, 4 and 12, although the weeks entry is "x"; ThinOut with an empty first
// entry keeps the 10.
TEST(KeepRule, OnlyTheChosenModesNumbersAreCheckedAndTaken) {
  const RetentionPolicy shown{KeepMode::ThinOut, 10, 7, 4, 12};
  struct Case {
    // The mode, then the typed texts for Last, Days, Weeks and Months.
    KeepEntries entries;
    const char* rule;  // the rule taken, or "bad N" for the field refused
  } const cases[] = {
      {{KeepMode::Newest, L"3", L"", L"x", L"0"}, "1 3 7 4 12"},
      {{KeepMode::Newest, L"0", L"1", L"1", L"1"}, "bad 0"},
      {{KeepMode::Newest, L"", L"1", L"1", L"1"}, "bad 0"},
      {{KeepMode::All, L"", L"", L"", L""}, "0 10 7 4 12"},
      {{KeepMode::ThinOut, L"", L"14", L"0", L"24"}, "2 10 14 0 24"},
      {{KeepMode::ThinOut, L"5", L"14", L"", L"24"}, "bad 2"},
      {{KeepMode::ThinOut, L"5", L"1000", L"1000", L"24"}, "bad 1"},
      {{KeepMode::ThinOut, L"5", L"1", L"1", L"12a"}, "bad 3"},
  };
  for (const Case& c : cases) {
    const KeepVerdict verdict = CheckKeepEntries(c.entries, shown);
    // badField is read only when there is no rule. The first failing field is the one reported:
    // "1000" for both days and weeks gives "bad 1", the days.
    const std::string got = verdict.rule ? Text(*verdict.rule) : "bad " + std::to_string(static_cast<int>(verdict.badField));
    EXPECT_EQ(got, c.rule);
  }
}

// A stored number above the range is lowered to its limit instead of being refused: 5000 sets and
// 9999 weeks both become 999. Zero days stay 0, since zero is valid for the thin-out fields.
TEST(KeepRule, TheDialogShowsStoredNumbersWithinItsRange) {
  EXPECT_EQ(Text(ShownRule({KeepMode::Newest, 5000, 7, 4, 12})), "1 999 7 4 12");
  EXPECT_EQ(Text(ShownRule({KeepMode::ThinOut, 1, 0, 9999, 999})), "2 1 0 999 999");
  EXPECT_EQ(Text(ShownRule({KeepMode::All, 10, 7, 4, 12})), "0 10 7 4 12");
}

TEST(KeepRule, TheLinkTellsTheRuleInTheLanguagesWords) {
  Messages builtIn;
  Messages english;
  // The other table stays empty and therefore yields the German texts. A count of 1 has a message
  // of its own, because "the newest 1 sets" would read wrongly.
  english.texts = {{L"KEEP_ALL", L"Keep: all sets"},
                   {L"KEEP_NEWEST", L"Keep: the newest %1 sets"},
                   {L"KEEP_NEWEST_ONE", L"Keep: the newest set only"},
                   {L"KEEP_THIN", L"Keep: thin out (%1 days, %2 weeks, %3 months)"},
                   {L"KEEP_REFUSED", L"Keep: off, %1 is not valid"}};
  struct Case {
    // The policy plus, if a value was refused, that value as text. When the text is there, the
    // link names it instead of describing the policy.
    catalogue::RetentionSettings rule;
    const wchar_t* german;
    const wchar_t* english;
  } const cases[] = {
      {{{KeepMode::All, 3, 7, 4, 12}, std::nullopt}, L"Aufbewahrung: alle Sets behalten", L"Keep: all sets"},
      {{{KeepMode::Newest, 3, 7, 4, 12}, std::nullopt}, L"Aufbewahrung: die neuesten 3 Sets", L"Keep: the newest 3 sets"},
      {{{KeepMode::Newest, 1, 7, 4, 12}, std::nullopt}, L"Aufbewahrung: nur das neueste Set", L"Keep: the newest set only"},
      {{{KeepMode::ThinOut, 3, 7, 0, 24}, std::nullopt}, L"Aufbewahrung: ausd\u00fcnnen (7 Tage, 0 Wochen, 24 Monate)",
       L"Keep: thin out (7 days, 0 weeks, 24 months)"},
      // A hand-edited value the rule refuses: the rule is off, and the link says which value.
      {{{}, L"Keep_Last=0"}, L"Aufbewahrung: aus, Keep_Last=0 ist ung\u00fcltig", L"Keep: off, Keep_Last=0 is not valid"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepSummary(c.rule, builtIn), c.german);
    EXPECT_EQ(KeepSummary(c.rule, english), c.english);
  }
  EXPECT_EQ(BadNumberText(KeepField::Last, L"N", builtIn), L"Bitte bei \"N\" eine ganze Zahl von 1 bis 999 eingeben.");
  // Numbered placeholders let a translation change the order: %1 is the field's name, %2 the
  // lowest and %3 the highest number, and here the range comes before the name.
  english.texts[L"KEEP_BAD_NUMBER"] = L"Please enter a whole number from %2 to %3 for \"%1\".";
  EXPECT_EQ(BadNumberText(KeepField::Weeks, L"W", english), L"Please enter a whole number from 0 to 999 for \"W\".");
}

// The settings file and the dialog in memory.
class FakeKeep : public KeepRuleStore, public KeepRuleView, public ScheduleSystem {
 public:
  // Kept exactly as a test sets it, so a number outside the dialog's range can be placed here like
  // a hand-edited one.
  RetentionPolicy stored;
  std::optional<std::wstring> refused;
  int writes = 0;
  // What the dialog returns; no value stands for Cancel. It is not used up, so a second dialog
  // would get the same answer.
  std::optional<RetentionPolicy> answer;
  // The rules the dialog was opened with, in order. The size tells how often it opened.
  std::vector<RetentionPolicy> presets;
  std::wstring link;
  bool running = false;

  catalogue::RetentionSettings ReadKeepRule() override { return {stored, refused}; }
  void WriteKeepRule(const RetentionPolicy& rule) override {
    stored = rule;
    // Counted apart from the value, so that a write of an unchanged rule can be told from no
    // write.
    ++writes;
  }
  void ShowKeepRule(const std::wstring& text) override { link = text; }
  std::optional<RetentionPolicy> ChooseKeepRule(const RetentionPolicy& shown) override {
    presets.push_back(shown);
    return answer;
  }
  bool FolderExists(const std::wstring&) override { return true; }
  bool OperationRunning() override { return running; }
  WallClockTime Now() override { return {}; }
};

// The link shows the stored 4000 as it is, while the dialog opens with 999. After OK the rule is
// written once and the click itself renews the link, without another ShowRule.
TEST(KeepRuleCommands, OkStoresTheChoiceAndTheLinkFollows) {
  FakeKeep keep;
  Messages messages;
  KeepRuleCommands commands(keep, keep, messages, keep);
  keep.stored = {KeepMode::Newest, 4000, 7, 4, 12};  // hand-edited
  commands.ShowRule();
  EXPECT_EQ(keep.link, L"Aufbewahrung: die neuesten 4000 Sets");
  keep.answer = RetentionPolicy{KeepMode::Newest, 3, 7, 4, 12};
  commands.keep_labelClick();
  ASSERT_EQ(keep.presets.size(), 1u);
  EXPECT_EQ(Text(keep.presets[0]), "1 999 7 4 12");
  EXPECT_EQ(keep.writes, 1);
  EXPECT_EQ(Text(keep.stored), "1 3 7 4 12");
  EXPECT_EQ(keep.link, L"Aufbewahrung: die neuesten 3 Sets");
}

TEST(KeepRuleCommands, CancelAndARunningBackupChangeNothing) {
  FakeKeep keep;
  Messages messages;
  KeepRuleCommands commands(keep, keep, messages, keep);
  keep.stored = {KeepMode::ThinOut, 10, 7, 4, 12};
  keep.answer = std::nullopt;
  commands.keep_labelClick();
  EXPECT_EQ(keep.presets.size(), 1u);
  EXPECT_EQ(keep.writes, 0);
  // ShowRule was not called in this test, so the text comes from the click: the link is refreshed
  // even after Cancel.
  EXPECT_EQ(keep.link, L"Aufbewahrung: ausd\u00fcnnen (7 Tage, 4 Wochen, 12 Monate)");
  keep.running = true;
  // An answer is ready, so a click that got as far as the dialog would add a preset and could
  // write the default rule.
  keep.answer = RetentionPolicy{};
  commands.keep_labelClick();
  EXPECT_EQ(keep.presets.size(), 1u) << "no dialog while a backup runs";
  EXPECT_EQ(keep.writes, 0);
}

}  // namespace
}  // namespace brv::schedule
