/*
 * Turns a restore's journal into INI text and back, and keeps that text in a file. FormatJournal
 * writes a RESTORE section with the phase and the number of steps, then a section for each step.
 * ParseJournal reads the same keys and lets IsSound tie each step's staging and previous folders
 * to its target; one bad step rejects the whole journal. FileJournalStore::Read hands out the raw
 * bytes, so a caller still has to put them through ParseJournal.
 */
#include "restore/restore_journal.hpp"

#include <cwctype>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/catalogue_ports.hpp"
#include "restore/restore_plan.hpp"
#include "restore/restore_transaction.hpp"
#include "common/codepage.hpp"
#include "ini/file_store.hpp"
#include "ini/ini_text.hpp"

namespace brv::catalogue {

namespace {

constexpr wchar_t kMain[] = L"RESTORE";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Sections count from one: index 0 is STEP1. Writer and reader both take the name from here.
std::wstring StepSection(size_t index) { return L"STEP" + std::to_wstring(index + 1); }

// "<base><suffix>" or "<base><suffix>-<number>", as the restore names its folders.
bool IsNamedAfter(const std::wstring& folder, const std::wstring& base, const std::wstring& suffix) {
  const std::wstring stem = base + suffix;
  if (folder.size() < stem.size() || folder.compare(0, stem.size(), stem) != 0) return false;
  if (folder.size() == stem.size()) return true;
  // For the base C:\Mail, "C:\Mail<suffix>-2" passes, while a bare hyphen or "-2a" at the end
  // fails. As only digits may follow, no deeper path can be appended.
  if (folder[stem.size()] != L'-' || folder.size() == stem.size() + 1) return false;
  for (size_t i = stem.size() + 1; i < folder.size(); ++i)
    if (!std::iswdigit(folder[i])) return false;
  return true;
}

// The lengths ask for something after the root, so "C:\" is refused; the parent test also turns
// away a root in another form.
bool IsAbsoluteFolder(const std::wstring& folder) {
  const bool drive = folder.size() > 3 && folder[1] == L':' && folder[2] == L'\\';
  const bool share = folder.size() > 2 && folder[0] == L'\\' && folder[1] == L'\\';
  const bool posix = folder.size() > 1 && folder[0] == L'/';
  return (drive || share || posix) && !ParentFolder(folder).empty();
}

// A name below a folder: no root, no "..", no empty part.
bool IsPlainRelative(const std::wstring& name) {
  if (name.empty() || name[0] == L'\\' || name[0] == L'/' || name.find(L':') != std::wstring::npos) return false;
  size_t start = 0;
  // Runs up to and including the size, so that a separator at the end yields an empty last part:
  // "a\" is refused, "a" passes.
  while (start <= name.size()) {
    size_t end = name.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) end = name.size();
    const std::wstring part = name.substr(start, end - start);
    if (part.empty() || part == L"." || part == L"..") return false;
    start = end + 1;
  }
  return true;
}

// The staging folder lies beside the target or beside a folder that holds it.
bool IsStagingOf(const std::wstring& staging, const std::wstring& target) {
  // For the target C:\A\B both C:\A\B<suffix> and C:\A<suffix> are accepted. The climb stops
  // before the root, which has nothing beside it.
  for (std::wstring base = target; !ParentFolder(base).empty(); base = ParentFolder(base))
    if (IsNamedAfter(staging, base, kStagingSuffix)) return true;
  return false;
}

std::wstring Quoted(const std::wstring& value) { return L"\"" + value + L"\""; }

// A section's values by key, looked up without regard to letter case as the profile functions
// do; the first of two equal keys counts.
class SectionValues {
 public:
  explicit SectionValues(std::vector<std::pair<std::wstring, std::wstring>> entries) {
    // emplace leaves a key alone that is already there, which is what makes the first of two equal
    // keys count; assigning would let the last one win.
    for (auto& [key, value] : entries) values_.emplace(Folded(key), std::move(value));
  }
  std::optional<std::wstring> Get(const std::wstring& key) const {
    const auto found = values_.find(Folded(key));
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

 private:
  static std::wstring Folded(std::wstring key) {
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(c));
    return key;
  }
  // Hashed because a merge asks for each of its Move keys in turn; searching the entries afresh
  // for each would grow with the square of their number.
  std::unordered_map<std::wstring, std::wstring> values_;
};

bool IsSound(const JournalStep& step) {
  if (!IsAbsoluteFolder(step.target) || !IsStagingOf(step.staging, step.target)) return false;
  if (!step.previous.empty() && !IsNamedAfter(step.previous, step.target, kPreviousSuffix)) return false;
  for (const std::wstring& move : step.moves)
    if (!IsPlainRelative(move)) return false;
  // A merge that moves names must say where the content they displace goes. A replacing step, or a
  // merge without names, may leave `previous` empty.
  return step.replaces || step.moves.empty() || !step.previous.empty();
}

}  // namespace

std::string FormatJournal(const RestoreJournal& journal) {
  IniDocument document = IniDocument::Parse(kUtf8Mark);
  document.Set(kMain, L"Phase", journal.phase == RestoreJournal::Phase::Swapping ? L"swapping" : L"unpacking");
  document.Set(kMain, L"Steps", std::to_wstring(journal.steps.size()));
  for (size_t i = 0; i < journal.steps.size(); ++i) {
    const JournalStep& step = journal.steps[i];
    // A merge can move tens of thousands of names: the section is written in one pass, and every
    // name in quotes, so that one with blanks or quotes at its ends reads back as it is.
    std::vector<std::pair<std::wstring, std::wstring>> entries = {
        {L"Target", Quoted(step.target)},
        {L"Staging", Quoted(step.staging)},
        {L"Previous", Quoted(step.previous)},
        {L"Replaces", step.replaces ? L"1" : L"0"},
        {L"Existed", step.targetExisted ? L"1" : L"0"},
        {L"Prepared", step.prepared ? L"1" : L"0"},
        {L"Moves", std::to_wstring(step.moves.size())}};
    for (size_t m = 0; m < step.moves.size(); ++m) entries.emplace_back(L"Move" + std::to_wstring(m + 1), Quoted(step.moves[m]));
    document.AppendSection(StepSection(i), entries);
  }
  return document.Serialize();
}

std::optional<RestoreJournal> ParseJournal(const std::string& bytes) {
  const IniDocument document = IniDocument::Parse(bytes);
  auto number = [](const std::optional<std::wstring>& text) -> std::optional<size_t> {
    // Six digits at most, so stoul cannot overflow and a damaged count cannot make the reserve
    // below ask for more than 999999 names.
    if (!text || text->empty() || text->size() > 6) return std::nullopt;
    for (wchar_t c : *text)
      if (!std::iswdigit(c)) return std::nullopt;
    return static_cast<size_t>(std::stoul(*text));
  };
  RestoreJournal journal;
  const std::optional<std::wstring> phase = document.Value(kMain, L"Phase");
  if (!phase || (*phase != L"swapping" && *phase != L"unpacking")) return std::nullopt;
  journal.phase = *phase == L"swapping" ? RestoreJournal::Phase::Swapping : RestoreJournal::Phase::Unpacking;
  const std::optional<size_t> steps = number(document.Value(kMain, L"Steps"));
  if (!steps || *steps == 0 || *steps > 3) return std::nullopt;
  for (size_t i = 0; i < *steps; ++i) {
    const SectionValues values(document.Entries(StepSection(i)));
    JournalStep step;
    step.target = values.Get(L"Target").value_or(L"");
    step.staging = values.Get(L"Staging").value_or(L"");
    step.previous = values.Get(L"Previous").value_or(L"");
    // A missing Replaces reads as true, the default of JournalStep, while a missing Existed or
    // Prepared reads as false.
    step.replaces = values.Get(L"Replaces").value_or(L"") != L"0";
    step.targetExisted = values.Get(L"Existed").value_or(L"") == L"1";
    step.prepared = values.Get(L"Prepared").value_or(L"") == L"1";
    const std::optional<size_t> moves = number(values.Get(L"Moves"));
    if (!moves) return std::nullopt;
    step.moves.reserve(*moves);
    for (size_t m = 0; m < *moves; ++m) {
      const std::optional<std::wstring> move = values.Get(L"Move" + std::to_wstring(m + 1));
      // The count and the names must agree: Moves=3 with only Move1 and Move2 rejects the journal
      // instead of giving a shorter list.
      if (!move) return std::nullopt;
      step.moves.push_back(*move);
    }
    if (!IsSound(step)) return std::nullopt;
    journal.steps.push_back(std::move(step));
  }
  return journal;
}

bool FileJournalStore::Write(const RestoreJournal& journal) {
  // Replace hands back a value when it fails, hence the negation.
  return !files_.Replace(path_, FormatJournal(journal)).has_value();
}

std::optional<std::string> FileJournalStore::Read() {
  FileReadResult read = files_.Read(path_);
  // Only a missing file means that there is no journal. Empty bytes from a failed read have no
  // Phase, so ParseJournal rejects them.
  if (read.status == FileReadResult::Status::missing) return std::nullopt;
  // A journal that cannot be read is still a restore cut short; it reads as a damaged one.
  return std::move(read.bytes);
}

void FileJournalStore::Remove() {
  std::error_code ignored;  // a journal that stays is found again at the next start
  std::filesystem::remove(std::filesystem::path(NativePath(SystemPath(path_))), ignored);
}

}  // namespace brv::catalogue
