#include "catalogue/retention_run.hpp"

#include <optional>

#include "backup/set_layout.hpp"
#include "catalogue/backup_name.hpp"
#include "catalogue/set_contents.hpp"
#include "catalogue/set_state.hpp"
#include "common/decimal_number.hpp"
#include "common/path_rules.hpp"
#include "ini/settings_file.hpp"

namespace brv::catalogue {

namespace {

constexpr wchar_t kKeepMode[] = L"Keep_Mode";
constexpr wchar_t kKeepLast[] = L"Keep_Last";
constexpr wchar_t kKeepDays[] = L"Keep_Days";
constexpr wchar_t kKeepWeeks[] = L"Keep_Weeks";
constexpr wchar_t kKeepMonths[] = L"Keep_Months";

// The description key of each source and the archive it names.
struct ArchiveOfKey {
  const wchar_t* key;
  const wchar_t* archive;
};
constexpr ArchiveOfKey kArchives[] = {
    {L"TB_Mail_Dir", L"TB_Mails.zip"}, {L"TB_Prog_Dir", L"TB_Prog.zip"}, {L"Variable_Dir", L"Variable_Data.zip"}};

int Clamped(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A set name as this program writes it: DD_MM_YYYY#hh_nn_ss with a real date and time.
std::optional<WallClockTime> TimeOfName(const std::wstring& name) {
  const BackupNameParts parts = SplitBackupName(name, false);
  const auto day = ParseDecimal(parts.day, 1, 31), month = ParseDecimal(parts.month, 1, 12);
  const auto year = ParseDecimal(parts.year, 0, 9999), hour = ParseDecimal(parts.hour, 0, 23);
  const auto minute = ParseDecimal(parts.minute, 0, 59), second = ParseDecimal(parts.second, 0, 59);
  if (!day || !month || !year || !hour || !minute || !second) return std::nullopt;
  return WallClockTime{*year, *month, *day, *hour, *minute, *second};
}

bool LiesDirectlyIn(const std::wstring& folder, const std::wstring& base) {
  const std::wstring parent = ParentFolder(WithoutTrailingBackslash(folder));
  return !parent.empty() && !base.empty() && ComparablePath(parent) == ComparablePath(base);
}

// Complete and with every archive its description names.
bool Complete(CatalogueDisk& disk, const std::wstring& folder) {
  if (InspectSet(disk, folder) != SetState::Complete) return false;
  const std::wstring base = WithTrailingBackslash(folder);
  const std::wstring description = base + kInfoFileName;
  for (const ArchiveOfKey& source : kArchives)
    if (disk.DescriptionValue(description, source.key) && !disk.FileExists(base + source.archive)) return false;
  return disk.FileExists(base + kRegistryExportName);
}

}  // namespace

RetentionPolicy ReadRetentionPolicy(const SettingsFile& settings) {
  RetentionPolicy policy;
  const int mode = settings.ReadInteger(kInfoSection, kKeepMode, 0);
  if (mode == 1 || mode == 2) policy.mode = static_cast<KeepMode>(mode);
  policy.keepLast = Clamped(settings.ReadInteger(kInfoSection, kKeepLast, policy.keepLast), 1, 9999);
  policy.keepDays = Clamped(settings.ReadInteger(kInfoSection, kKeepDays, policy.keepDays), 0, 9999);
  policy.keepWeeks = Clamped(settings.ReadInteger(kInfoSection, kKeepWeeks, policy.keepWeeks), 0, 9999);
  policy.keepMonths = Clamped(settings.ReadInteger(kInfoSection, kKeepMonths, policy.keepMonths), 0, 9999);
  return policy;
}

void WriteRetentionPolicy(SettingsFile& settings, const RetentionPolicy& policy) {
  settings.WriteInteger(kInfoSection, kKeepMode, static_cast<int>(policy.mode));
  if (policy.mode == KeepMode::Newest) settings.WriteInteger(kInfoSection, kKeepLast, policy.keepLast);
  if (policy.mode == KeepMode::ThinOut) {
    settings.WriteInteger(kInfoSection, kKeepDays, policy.keepDays);
    settings.WriteInteger(kInfoSection, kKeepWeeks, policy.keepWeeks);
    settings.WriteInteger(kInfoSection, kKeepMonths, policy.keepMonths);
  }
}

std::vector<CataloguedSet> GatherSets(CatalogueStore& store, CatalogueDisk& disk,
                                      const std::set<std::wstring>& marks, const std::set<std::wstring>& damaged,
                                      const std::wstring& standardFolder, const std::wstring& justMade) {
  std::vector<CataloguedSet> sets;
  for (const auto& [name, folder] : store.Entries()) {
    CataloguedSet set{name, folder, {}};
    const std::optional<WallClockTime> made = TimeOfName(name);
    // A set whose name gives no date cannot be placed among the others: it is left alone.
    if (made && !damaged.count(name) && Complete(disk, folder)) {
      set.rule.made = *made;
      set.rule.complete = true;
      set.rule.own = LiesDirectlyIn(folder, standardFolder) && IsDeletableSetFolder(folder, name) &&
                     CheckSetFolder(disk, folder, name).Deletable();
    }
    set.rule.marked = marks.count(name) > 0;
    set.rule.justMade = name == justMade;
    sets.push_back(std::move(set));
  }
  return sets;
}

std::vector<RemovedSet> ApplyRetention(CatalogueStore& store, CatalogueDisk& disk, const RetentionPolicy& policy,
                                       const std::set<std::wstring>& marks, const std::set<std::wstring>& damaged,
                                       const std::wstring& standardFolder, const std::wstring& justMade,
                                       const WallClockTime& now) {
  std::vector<RemovedSet> removed;
  if (policy.mode == KeepMode::All) return removed;
  const std::vector<CataloguedSet> sets = GatherSets(store, disk, marks, damaged, standardFolder, justMade);
  std::vector<RetentionSet> rule;
  rule.reserve(sets.size());
  for (const CataloguedSet& set : sets) rule.push_back(set.rule);
  const std::vector<bool> remove = SetsToRemove(policy, rule, now);
  for (size_t i = 0; i < sets.size(); ++i) {
    if (!remove[i]) continue;
    const std::wstring folder = WithoutTrailingBackslash(sets[i].folder);
    // Checked again at the moment of deletion: the folder must still hold only the set.
    if (!CheckSetFolder(disk, folder, sets[i].name).Deletable()) continue;
    const uint64_t bytes = GetFolderSize(disk, folder, true);
    disk.DeleteFolder(folder);
    if (disk.FolderExists(folder)) continue;
    store.Remove(sets[i].name);
    removed.push_back({sets[i].name, folder, bytes});
  }
  return removed;
}

}  // namespace brv::catalogue
