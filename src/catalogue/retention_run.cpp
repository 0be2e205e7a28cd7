/*
 * Turns the catalogue's entries, the description files on disk and the stored settings into the
 * plain values SetsToRemove judges, and carries out its verdicts. ReadRetentionPolicy supplies the
 * rule and GatherSets the facts about each set; ApplyRetention passes both on and deletes what
 * comes back marked for removal. Verdicts are matched to sets by position alone, so the order of
 * the entries has to survive every step. Doubt works in a set's favour: without a date,
 * completeness or the right folder it is not removed.
 */
#include "catalogue/retention_run.hpp"

#include <map>
#include <optional>

#include "backup/set_description.hpp"
#include "backup/set_layout.hpp"
#include "catalogue/set_contents.hpp"
#include "catalogue/set_state.hpp"
#include "common/decimal_number.hpp"
#include "common/path_rules.hpp"
#include "common/set_layout.hpp"
#include "common/settings_keys.hpp"
#include "ini/ini_text.hpp"
#include "ini/ini_values.hpp"
#include "ini/settings_file.hpp"

namespace brv::catalogue {

namespace {

// Only the immediate parent counts, so a set nested deeper under `base` does not match. An empty
// `base` matches nothing: without a standard folder no set becomes `own`, and the rule removes
// none.
bool LiesDirectlyIn(const std::wstring& folder, const std::wstring& base) {
  const std::wstring parent = ParentFolder(WithoutTrailingBackslash(folder));
  return !parent.empty() && !base.empty() && ComparablePath(parent) == ComparablePath(base);
}

// Complete and with every archive its description names.
bool Complete(CatalogueDisk& disk, const std::wstring& folder) {
  if (InspectSet(disk, folder) != SetState::Complete) return false;
  const std::wstring base = CheckPfadEnd(folder);
  const std::wstring description = base + kDescriptionFileName;
  for (BackupSource source : kSourcesInRunOrder) {
    const SourceFileNames& names = FileNamesOf(source);
    if (disk.DescriptionValue(description, names.descriptionKey) && !disk.FileExists(base + names.archive))
      return false;
  }
  // The registry export is required whatever the description says, unlike the archives, which are
  // required only where their key is present.
  return disk.FileExists(base + kRegistryExportName);
}

// The sources whose folder the description names, one bit each.
unsigned SourcesHeld(CatalogueDisk& disk, const std::wstring& folder) {
  const std::wstring description = CheckPfadEnd(folder) + kDescriptionFileName;
  unsigned sources = 0;
  for (BackupSource source : kSourcesInRunOrder) {
    const std::optional<std::wstring> value = disk.DescriptionValue(description, FileNamesOf(source).descriptionKey);
    // The enumerator's value is the bit position: sources 0 and 2 give 1 | 4 = 5. Ranked compares
    // these masks, so a newer set with only 1 is passed over once an older one holds 5, because 1
    // & 5 is not 5.
    if (value && !value->empty() && *value != kNoFolder) sources |= 1u << static_cast<unsigned>(source);
  }
  return sources;
}

// One stored number: absent, it keeps `value`; present, it must be a whole number within
// `range`. Returns the stored text when it is refused.
std::optional<std::wstring> ReadStoredNumber(const IniDocument& document, const wchar_t* key, KeepRange range,
                                             int& value) {
  const std::optional<std::wstring> text = document.Value(kSettingsSection, key);
  if (!text) return std::nullopt;
  const std::optional<int> number = ParseIniInteger(*text);
  // `value` is untouched on refusal, so the caller's default survives. With the range 1 to 999, a
  // stored 0 comes back as the text "0". The cut bounds how much of an overlong value reaches the
  // message.
  if (!number || *number < range.low || *number > range.high) return text->substr(0, SettingsFile::kMaxValueLength);
  value = *number;
  return std::nullopt;
}

}  // namespace

std::optional<WallClockTime> TimeOfSetName(const std::wstring& name) {
  const std::optional<WallClockTime> time = ParseSetName(name);
  if (!time || !IsRealTime(*time)) return std::nullopt;
  return time;
}

std::vector<std::optional<WallClockTime>> DatesOfEntries(
    const std::vector<std::pair<std::wstring, std::wstring>>& entries) {
  std::map<std::wstring, int> entriesOfName;
  // Counting has to finish before any date is given out, so that the first of two entries with the
  // same name loses its date as well as the second.
  for (const auto& entry : entries) ++entriesOfName[entry.first];
  std::vector<std::optional<WallClockTime>> dates;
  dates.reserve(entries.size());
  for (const auto& entry : entries)
    dates.push_back(entriesOfName[entry.first] == 1 ? TimeOfSetName(entry.first) : std::nullopt);
  return dates;
}

RetentionSettings ReadRetentionPolicy(const SettingsFile& settings) {
  // One read of the file for all five keys.
  const FileReadResult file = settings.files().Read(settings.path());
  // A file that could not be read is parsed as empty text and so ends up as "keep all", not as a
  // refused setting.
  const IniDocument document =
      IniDocument::Parse(file.status == FileReadResult::Status::ok ? file.bytes : std::string());
  RetentionSettings stored;
  RetentionPolicy& policy = stored.policy;
  const auto take = [&](const wchar_t* key, int& value, KeepRange range, bool used) {
    const std::optional<std::wstring> refused = ReadStoredNumber(document, key, range, value);
    // Only the first refusal is kept. A bad number the mode does not use is passed over silently
    // and its default stays.
    if (refused && used && !stored.refusedSetting) stored.refusedSetting = std::wstring(key) + L"=" + *refused;
  };
  int mode = static_cast<int>(KeepMode::All);
  // The mode must be read first, since it decides which numbers count as used. Its range check
  // also makes the cast below yield a real enumerator; a refused mode leaves "keep all".
  take(kKeepModeKey, mode, kKeepModeRange, true);
  policy.mode = static_cast<KeepMode>(mode);
  take(kKeepLastKey, policy.keepLast, kKeepLastRange, policy.mode == KeepMode::Newest);
  const bool thinOut = policy.mode == KeepMode::ThinOut;
  take(kKeepDaysKey, policy.keepDays, kKeepSpanRange, thinOut);
  take(kKeepWeeksKey, policy.keepWeeks, kKeepSpanRange, thinOut);
  take(kKeepMonthsKey, policy.keepMonths, kKeepSpanRange, thinOut);
  if (stored.refusedSetting) policy.mode = KeepMode::All;
  return stored;
}

// The numbers are not checked here: one outside its range would be refused at the next read and
// switch the rule off.
void WriteRetentionPolicy(SettingsFile& settings, const RetentionPolicy& policy) {
  settings.WriteInteger(kSettingsSection, kKeepModeKey, static_cast<int>(policy.mode));
  if (policy.mode == KeepMode::Newest) settings.WriteInteger(kSettingsSection, kKeepLastKey, policy.keepLast);
  if (policy.mode == KeepMode::ThinOut) {
    settings.WriteInteger(kSettingsSection, kKeepDaysKey, policy.keepDays);
    settings.WriteInteger(kSettingsSection, kKeepWeeksKey, policy.keepWeeks);
    settings.WriteInteger(kSettingsSection, kKeepMonthsKey, policy.keepMonths);
  }
}

std::vector<CataloguedSet> GatherSets(CatalogueStore& store, CatalogueDisk& disk,
                                      const std::set<std::wstring>& marks, const std::set<std::wstring>& damaged,
                                      const std::wstring& standardFolder, const std::wstring& justMade) {
  const std::vector<std::pair<std::wstring, std::wstring>> entries = store.Entries();
  const std::vector<std::optional<WallClockTime>> dates = DatesOfEntries(entries);
  std::vector<CataloguedSet> sets;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& [name, folder] = entries[i];
    CataloguedSet set{name, folder, {}};
    // Undated and damaged sets skip the disk checks and keep the defaults: incomplete, not own, no
    // sources. They are still added to the result, which holds one element per entry in catalogue
    // order.
    set.rule.made = dates[i];
    // A set whose name gives no date cannot be placed among the others: it is left alone.
    if (set.rule.made && !damaged.count(name) && Complete(disk, folder)) {
      set.rule.complete = true;
      set.rule.sources = SourcesHeld(disk, folder);
      set.rule.own = LiesDirectlyIn(folder, standardFolder) && IsDeletableSetFolder(folder, name) &&
                     CheckSetFolder(disk, folder, name).Deletable();
    }
    set.rule.marked = marks.count(name) > 0;
    set.rule.justMade = name == justMade;
    sets.push_back(std::move(set));
  }
  return sets;
}

RetentionOutcome ApplyRetention(CatalogueStore& store, CatalogueDisk& disk, const RetentionSettings& rule,
                                const std::set<std::wstring>& marks, const std::set<std::wstring>& damaged,
                                const std::wstring& standardFolder, const std::wstring& justMade,
                                const WallClockTime& now) {
  RetentionOutcome outcome;
  outcome.refusedSetting = rule.refusedSetting;
  if (rule.refusedSetting || rule.policy.mode == KeepMode::All) return outcome;
  const std::vector<CataloguedSet> sets = GatherSets(store, disk, marks, damaged, standardFolder, justMade);
  std::vector<RetentionSet> verdicts;
  verdicts.reserve(sets.size());
  for (const CataloguedSet& set : sets) verdicts.push_back(set.rule);
  const std::vector<bool> remove = SetsToRemove(rule.policy, verdicts, now);
  for (size_t i = 0; i < sets.size(); ++i) {
    if (!remove[i]) continue;
    const std::wstring folder = WithoutTrailingBackslash(sets[i].folder);
    // Checked again at the moment of deletion: the folder must still hold only the set.
    if (!CheckSetFolder(disk, folder, sets[i].name).Deletable()) continue;
    // Measured before the deletion, as nothing is left to measure afterwards.
    const uint64_t bytes = GetFolderSize(disk, folder, true);
    disk.DeleteFolder(folder);
    // The entry goes only once the folder is gone; otherwise a set still on disk would vanish from
    // the catalogue. Removing by name is unambiguous here, because sets sharing a name have no
    // date and are never chosen.
    if (disk.FolderExists(folder)) continue;
    store.Remove(sets[i].name);
    outcome.removed.push_back({sets[i].name, folder, bytes});
  }
  return outcome;
}

}  // namespace brv::catalogue
