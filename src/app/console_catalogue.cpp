/*
 * Answers the console's questions about backups: which sets there are and in what state, which set
 * the user means, and what the last lines of a text are. Listing and lookup both start from the
 * catalogue store's entries and then ask the disk, so a set can turn up that the catalogue does
 * not hold. Both give rows with the same caption, made from the set's name. Nothing here writes to
 * the catalogue or the disk.
 */
#include "app/console_catalogue.hpp"

#include "app/app_messages.hpp"
#include "catalogue/backup_name.hpp"
#include "catalogue/half_written_sets.hpp"
#include "common/path_rules.hpp"

namespace brv {

namespace {

using catalogue::ListRow;
using catalogue::SetState;

// The folder in the program's own form: backslashes, none at the end.
std::wstring ProgramForm(std::wstring folder) {
  // Slashes are turned first, so that one at the end is a backslash by the time the trailing one
  // is cut: D:/Backup/Set/ becomes D:\Backup\Set.
  for (wchar_t& c : folder)
    if (c == L'/') c = L'\\';
  return catalogue::WithoutTrailingBackslash(folder);
}

}  // namespace

std::vector<ListedSet> ListCatalogue(catalogue::CatalogueStore& store, catalogue::CatalogueDisk& disk,
                                     catalogue::CheckMarks& marks, const std::wstring& standardFolder) {
  const auto damaged = marks.DamagedSets();
  std::vector<ListedSet> sets;
  const auto entries = store.Entries();
  for (const auto& [setName, folder] : entries) {
    // Each set starts as complete with size 0, and the switch corrects that. Only a complete set
    // is measured, so the others keep the size 0.
    ListedSet set{{BackupCaption(SplitBackupName(setName, false)), 0, folder, setName}, ListedState::Complete};
    switch (catalogue::InspectSet(disk, folder)) {
      case SetState::Vanished: set.state = ListedState::Missing; break;
      case SetState::Unavailable:
        set.state = ListedState::Unavailable;
        set.row.unavailable = true;
        break;
      case SetState::Damaged: set.state = ListedState::Damaged; break;
      case SetState::Incomplete: set.state = ListedState::Half; break;
      case SetState::Complete:
        set.row.sizeKiB = GetFolderSize(disk, folder, true) / 1024;
        // The mark of an earlier check counts only for a set that looks complete on the disk; a
        // vanished or unreachable one keeps that state. The size stays in the row.
        if (damaged.count(setName)) set.state = ListedState::Damaged;
        break;
    }
    sets.push_back(std::move(set));
  }
  // Half-written sets from the standard folder follow after the catalogue's own, with size 0. The
  // search gets the same entries the loop above went through.
  for (const catalogue::HalfWrittenSet& half : catalogue::FindHalfWrittenSets(disk, standardFolder, entries))
    sets.push_back({{BackupCaption(SplitBackupName(half.name, false)), 0, half.folder, half.name}, ListedState::Half});
  return sets;
}

const lang::Message& StateWord(ListedState state) {
  switch (state) {
    case ListedState::Complete: return Msg(L"CLI_COMPLETE");
    case ListedState::Damaged: return Msg(L"CLI_DAMAGED");
    case ListedState::Half: return Msg(L"CLI_HALF");
    case ListedState::Unavailable: return Msg(L"CLI_UNAVAILABLE");
    case ListedState::Missing: return Msg(L"CLI_MISSING");
  }
  // Reached only by a value that none of the cases names; without it the function could end with
  // no reference to return.
  return Msg(L"CLI_COMPLETE");
}

// Tries three readings of the input in turn: the exact name of a catalogue entry, the folder of an
// entry, and last a folder on the disk that the catalogue need not know. A name therefore wins
// over a path.
std::optional<ListRow> FindSet(catalogue::CatalogueStore& store, catalogue::CatalogueDisk& disk,
                               const std::wstring& given) {
  const auto entries = store.Entries();
  for (const auto& [setName, folder] : entries)
    if (setName == given) return ListRow{BackupCaption(SplitBackupName(setName, false)), 0, folder, setName};
  const std::wstring key = ComparablePath(given);
  // An input without a comparable path ends the search here, before it could match an entry whose
  // folder gives an empty key too.
  if (key.empty()) return std::nullopt;
  for (const auto& [setName, folder] : entries)
    if (ComparablePath(folder) == key) return ListRow{BackupCaption(SplitBackupName(setName, false)), 0, folder, setName};
  const std::wstring folder = ProgramForm(given);
  // The info file alone makes a folder count as a set; whether the set is complete is not looked
  // at here.
  if (!disk.FileExists(folder + L"\\" + catalogue::kInfoFileName)) return std::nullopt;
  // Without a backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text
  // becomes the name.
  const std::wstring name = folder.substr(folder.find_last_of(L'\\') + 1);
  return ListRow{BackupCaption(SplitBackupName(name, false)), 0, folder + L"\\", name};
}

// Walks from the end towards the start and stops once `count` lines are found, so the older part
// of a long text is not read. The lines come back oldest first, as views into `content`, which
// must outlive them. Blank lines are skipped and not counted: "a\n\nb\r\n" with count 2 gives a
// and b.
std::vector<std::string_view> LastLines(std::string_view content, size_t count) {
  std::vector<std::string_view> lines;
  size_t end = content.size();
  while (end > 0 && lines.size() < count) {
    size_t start = content.rfind('\n', end - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::string_view line = content.substr(start, end - start);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty()) lines.insert(lines.begin(), line);
    // The next round ends just before the newline that precedes this line. At the start of the
    // text, 0 ends the loop, where start - 1 would wrap to a huge value.
    end = start == 0 ? 0 : start - 1;
  }
  return lines;
}

}  // namespace brv
