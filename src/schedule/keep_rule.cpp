#include "schedule/keep_rule.hpp"

#include <algorithm>

#include "common/decimal_number.hpp"
#include "common/fill_in.hpp"
#include "schedule/schedule_messages.hpp"

namespace brv::schedule {

namespace {

int Into(int value, KeepRange range) { return std::clamp(value, range.low, range.high); }

}  // namespace

KeepRange RangeOf(KeepField field) {
  return field == KeepField::Last ? catalogue::kKeepLastRange : catalogue::kKeepSpanRange;
}

std::optional<int> ParseKeepNumber(std::wstring_view text, KeepRange range) {
  return ParseDecimal(text, range.low, range.high);
}

RetentionPolicy ShownRule(const RetentionPolicy& stored) {
  RetentionPolicy shown = stored;
  shown.keepLast = Into(stored.keepLast, RangeOf(KeepField::Last));
  shown.keepDays = Into(stored.keepDays, RangeOf(KeepField::Days));
  shown.keepWeeks = Into(stored.keepWeeks, RangeOf(KeepField::Weeks));
  shown.keepMonths = Into(stored.keepMonths, RangeOf(KeepField::Months));
  return shown;
}

KeepVerdict CheckKeepEntries(const KeepEntries& entries, const RetentionPolicy& shown) {
  KeepVerdict verdict;
  RetentionPolicy rule = shown;
  rule.mode = entries.mode;
  struct Field {
    KeepField field;
    const std::wstring& text;
    int& value;
    bool used;
  };
  const bool thin = entries.mode == KeepMode::ThinOut;
  const Field fields[] = {{KeepField::Last, entries.last, rule.keepLast, entries.mode == KeepMode::Newest},
                          {KeepField::Days, entries.days, rule.keepDays, thin},
                          {KeepField::Weeks, entries.weeks, rule.keepWeeks, thin},
                          {KeepField::Months, entries.months, rule.keepMonths, thin}};
  for (const Field& f : fields) {
    if (!f.used) continue;
    const std::optional<int> value = ParseKeepNumber(f.text, RangeOf(f.field));
    if (!value) {
      verdict.badField = f.field;
      return verdict;
    }
    f.value = *value;
  }
  verdict.rule = rule;
  return verdict;
}

std::wstring KeepSummary(const catalogue::RetentionSettings& stored, const lang::Messages& messages) {
  if (stored.refusedSetting) return FillIn(messages.Text(Msg(L"KEEP_REFUSED")), {*stored.refusedSetting});
  const RetentionPolicy& rule = stored.policy;
  switch (rule.mode) {
    case KeepMode::Newest:
      if (rule.keepLast == 1) return messages.Text(Msg(L"KEEP_NEWEST_ONE"));
      return FillIn(messages.Text(Msg(L"KEEP_NEWEST")), {std::to_wstring(rule.keepLast)});
    case KeepMode::ThinOut:
      return FillIn(messages.Text(Msg(L"KEEP_THIN")), {std::to_wstring(rule.keepDays), std::to_wstring(rule.keepWeeks),
                                                       std::to_wstring(rule.keepMonths)});
    case KeepMode::All:
      break;
  }
  return messages.Text(Msg(L"KEEP_ALL"));
}

std::wstring BadNumberText(KeepField field, const std::wstring& fieldName, const lang::Messages& messages) {
  const KeepRange range = RangeOf(field);
  return FillIn(messages.Text(Msg(L"KEEP_BAD_NUMBER")),
                {fieldName, std::to_wstring(range.low), std::to_wstring(range.high)});
}

void KeepRuleCommands::ShowRule() { view_.ShowKeepRule(KeepSummary(store_.ReadKeepRule(), messages_)); }

void KeepRuleCommands::keep_labelClick() {
  // A running backup applies the stored rule when it ends; it changes only between operations.
  if (system_.OperationRunning()) return;
  const std::optional<RetentionPolicy> chosen = view_.ChooseKeepRule(ShownRule(store_.ReadKeepRule().policy));
  if (chosen) store_.WriteKeepRule(*chosen);
  // Read back, so the link tells what the next backup will apply.
  ShowRule();
}

}  // namespace brv::schedule
