#pragma once
// The retention rule as the settings window shows and takes it: the link's words, the numbers
// typed into its dialog checked against their ranges, and the link's command.
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/retention_rule.hpp"
#include "catalogue/retention_run.hpp"
#include "schedule/settings_ports.hpp"

namespace brv::schedule {

using catalogue::KeepMode;
using catalogue::KeepRange;
using catalogue::RetentionPolicy;

// The dialog's number fields.
enum class KeepField { Last, Days, Weeks, Months };

// The range the stored rule takes for that number.
KeepRange RangeOf(KeepField field);

// A whole number within the range, digits only; anything else is nullopt.
std::optional<int> ParseKeepNumber(std::wstring_view text, KeepRange range);

// What the dialog shows for the stored rule: every number brought into the dialog's range.
RetentionPolicy ShownRule(const RetentionPolicy& stored);

// The dialog's choice and its fields as typed.
struct KeepEntries {
  KeepMode mode = KeepMode::All;
  std::wstring last, days, weeks, months;
};

struct KeepVerdict {
  std::optional<RetentionPolicy> rule;    // when every number the mode uses is good
  KeepField badField = KeepField::Last;  // otherwise the first that is not
};
// Only the numbers of the chosen mode count; the others keep the values of `shown`.
KeepVerdict CheckKeepEntries(const KeepEntries& entries, const RetentionPolicy& shown);

// The rule in words, for the settings window's link; a stored value the rule refuses is named,
// since the rule is off until it is chosen again.
std::wstring KeepSummary(const catalogue::RetentionSettings& stored, const lang::Messages& messages);
// Why a number was refused; `fieldName` is the field's label as the dialog shows it.
std::wstring BadNumberText(KeepField field, const std::wstring& fieldName, const lang::Messages& messages);

// The rule's keys in section INFOS.
class KeepRuleStore {
 public:
  virtual ~KeepRuleStore() = default;
  virtual catalogue::RetentionSettings ReadKeepRule() = 0;
  // The mode and the numbers it uses.
  virtual void WriteKeepRule(const RetentionPolicy& rule) = 0;
};

class KeepRuleView {
 public:
  virtual ~KeepRuleView() = default;
  // The link's caption and tooltip.
  virtual void ShowKeepRule(const std::wstring& text) = 0;
  // The dialog, preset to `shown`; the rule chosen with OK, nullopt for Cancel.
  virtual std::optional<RetentionPolicy> ChooseKeepRule(const RetentionPolicy& shown) = 0;
};

class KeepRuleCommands {
 public:
  KeepRuleCommands(KeepRuleStore& store, KeepRuleView& view, lang::Messages& messages, ScheduleSystem& system)
      : store_(store), view_(view), messages_(messages), system_(system) {}

  // The link's text from the stored rule: at each opening of the panel and language switch.
  void ShowRule();
  void keep_labelClick();

 private:
  KeepRuleStore& store_;
  KeepRuleView& view_;
  lang::Messages& messages_;
  ScheduleSystem& system_;
};

}  // namespace brv::schedule
