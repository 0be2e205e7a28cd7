/*
 * Recognises a backup set's own files and folders by name, and lets a folder be deleted for good
 * only when nothing else is found in it. DeleteSetFolder asks CheckSetFolder for a verdict, then
 * either deletes the folder or shows why it stays. CheckSetFolder judges the path first, then the
 * folder's own name, and lists the contents last, matching them with IsSetFileName and
 * IsSetFolderName. FolderLine words the question put before a deletion, and RefuseUnavailableSet
 * stops one whose drive or share is away. No verdict is kept between calls.
 */
#include "catalogue/set_contents.hpp"

#include <cwctype>

#include "catalogue/catalogue_messages.hpp"
#include "catalogue/set_state.hpp"

namespace brv::catalogue {

namespace {

struct MessageId {
  const wchar_t* id;
  const wchar_t* builtIn;
};

constexpr const lang::Message& kFolderLine = Msg(L"SET_FOLDER_LINE");
constexpr const lang::Message& kKept = Msg(L"SET_KEPT");
constexpr const lang::Message& kKeptRoot = Msg(L"SET_KEPT_ROOT");
constexpr const lang::Message& kKeptName = Msg(L"SET_KEPT_NAME");
constexpr const lang::Message& kKeptForeign = Msg(L"SET_KEPT_FOREIGN");
constexpr const lang::Message& kUnavailable = Msg(L"SET_UNAVAILABLE");

wchar_t Fold(wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); }

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// `name` is `stem` followed by the rest, which `rest` accepts.
template <typename Rest>
bool StartsWithThen(const std::wstring& name, const std::wstring& stem, Rest rest) {
  // The strict size test means `rest` is never handed an empty text, and it keeps the second
  // substr within the name.
  return name.size() > stem.size() && SameName(name.substr(0, stem.size()), stem) && rest(name.substr(stem.size()));
}

bool AllOf(const std::wstring& text, int (*test)(wint_t)) {
  // Without this an empty text would pass, and an export name with no digits before or after its
  // dash would be accepted.
  if (text.empty()) return false;
  for (wchar_t c : text)
    if (!test(static_cast<wint_t>(c))) return false;
  return true;
}

// Matched as whole names in any letter case. A kind of file that sets are to hold must be added
// here, or CheckSetFolder calls it foreign and the set's folder can no longer be deleted.
const wchar_t* const kSetFiles[] = {L"bck_info.dat",  L"TB_Mails.zip",      L"TB_Mails.tbz",      L"TB_Prog.zip",
                                    L"TB_Prog.tbz",   L"Variable_Data.zip", L"Variable_Data.tbz", L"TheBat!.reg"};
// The engine writes a new archive beside its final name first.
const wchar_t* const kWrittenArchives[] = {L"TB_Mails.zip", L"TB_Prog.zip", L"Variable_Data.zip"};

// The folder is a drive or share itself, however many separators end it.
bool IsVolumeRoot(const std::wstring& folder, const std::wstring& root) {
  // "D:", "D:\" and "D:\\" all trim to "D:", and the one backslash added back makes each of them
  // equal to the root "D:\" in the comparison.
  std::wstring trimmed = folder;
  while (!trimmed.empty() && (trimmed.back() == L'\\' || trimmed.back() == L'/')) trimmed.pop_back();
  return !root.empty() && SameName(trimmed + L'\\', root);
}

// A folder as the messages name it: a drive keeps its backslash ("D:\\", not "D:").
std::wstring Shown(const std::wstring& folder) {
  const std::wstring root = VolumeRoot(folder);
  return IsVolumeRoot(folder, root) ? root : WithoutTrailingBackslash(folder);
}

}  // namespace

bool IsSetFileName(const std::wstring& name) {
  for (const wchar_t* file : kSetFiles)
    if (SameName(name, file)) return true;
  for (const wchar_t* archive : kWrittenArchives) {
    // "TB_Mails.zip.0123abcd.tmp"
    if (StartsWithThen(name, std::wstring(archive) + L".", [](const std::wstring& rest) {
          // Eight hex digits and ".tmp" make 12 characters. The size is tested first because
          // substr(8) throws on a text shorter than 8.
          return rest.size() == 12 && SameName(rest.substr(8), L".tmp") && AllOf(rest.substr(0, 8), std::iswxdigit);
        }))
      return true;
  }
  // The description's replacement while it is written.
  if (SameName(name, L"bck_info.dat.brv-new")) return true;
  // The registry export while the tool writes it: "TheBat!.reg.<process>-<ticks>.part".
  return StartsWithThen(name, L"TheBat!.reg.", [](const std::wstring& rest) {
    // The size test must come first: size() is unsigned, so size() - 5 would wrap round for a
    // shorter text.
    if (rest.size() < 5 || !SameName(rest.substr(rest.size() - 5), L".part")) return false;
    const std::wstring numbers = rest.substr(0, rest.size() - 5);
    const size_t dash = numbers.find(L'-');
    // "12-34.part" leaves "12-34", which splits at the first dash into "12" and "34". With a
    // second dash, as in "1-2-3", the right half "2-3" is not all digits and the name is refused.
    return dash != std::wstring::npos && AllOf(numbers.substr(0, dash), std::iswdigit) &&
           AllOf(numbers.substr(dash + 1), std::iswdigit);
  });
}

bool IsSetFolderName(const std::wstring& name) {
  return StartsWithThen(name, L"brv-export-", [](const std::wstring& rest) { return AllOf(rest, std::iswdigit); });
}

// The verdict starts as OnlySet and is changed only by a reason to keep the folder, so an empty
// folder counts as deletable. The first reason found ends the check.
SetFolderCheck CheckSetFolder(FolderLister& lister, const std::wstring& folder, const std::wstring& setName) {
  SetFolderCheck check;
  const std::wstring root = VolumeRoot(folder);
  // An empty root is treated like a drive: without a known volume the path is not one to delete
  // from.
  if (root.empty() || IsVolumeRoot(folder, root)) {
    check.verdict = SetFolderCheck::Verdict::Root;
    return check;
  }
  // The last name in the path must be the set's name: "D:\Backup\Set1" passes for the set "Set1"
  // but not for "Set2".
  if (!IsDeletableSetFolder(folder, setName)) {
    check.verdict = SetFolderCheck::Verdict::NotNamedBySet;
    return check;
  }
  const std::wstring base = WithTrailingBackslash(folder);
  // Records the entry and returns a copy of the result, so that each caller below can leave the
  // function in one statement.
  auto foreign = [&check](const std::wstring& name) {
    check.verdict = SetFolderCheck::Verdict::Foreign;
    check.foreign = name;
    return check;
  };
  for (const FolderEntry& entry : lister.List(base)) {
    if (entry.name == L"." || entry.name == L"..") continue;
    if (!entry.isFolder) {
      if (!IsSetFileName(entry.name)) return foreign(entry.name);
      continue;
    }
    if (!IsSetFolderName(entry.name)) return foreign(entry.name);
    // An export folder is looked into as well, since deleting the set would take its contents
    // along. Only set files may lie in it; a further folder at this depth is foreign whatever its
    // name.
    for (const FolderEntry& inner : lister.List(base + entry.name + L"\\")) {
      if (inner.name == L"." || inner.name == L"..") continue;
      if (inner.isFolder || !IsSetFileName(inner.name)) return foreign(entry.name + L"\\" + inner.name);
    }
  }
  return check;
}

std::wstring FolderLine(CatalogueDisk& disk, const lang::Messages& messages, const std::wstring& folder) {
  // A whole drive is never deleted, and walking it would hold the window for minutes.
  const std::wstring root = VolumeRoot(folder);
  if (root.empty() || IsVolumeRoot(folder, root)) return Shown(folder);
  return Text(messages, kFolderLine,
              {Shown(folder), std::to_wstring(GetFolderSize(disk, folder, true) / 1024)});
}

void DeleteSetFolder(CatalogueDisk& disk, lang::Messages& messages, const std::wstring& folder,
                     const std::wstring& setName) {
  // The check is made here, right before the deletion, so no caller can reach DeleteFolder through
  // this function without it.
  const SetFolderCheck check = CheckSetFolder(disk, folder, setName);
  std::wstring why;
  switch (check.verdict) {
    case SetFolderCheck::Verdict::OnlySet:
      disk.DeleteFolder(WithoutTrailingBackslash(folder));
      return;
    case SetFolderCheck::Verdict::Root:
      why = Text(messages, kKeptRoot);
      break;
    case SetFolderCheck::Verdict::NotNamedBySet:
      why = Text(messages, kKeptName, {setName});
      break;
    case SetFolderCheck::Verdict::Foreign:
      why = Text(messages, kKeptForeign, {check.foreign});
      break;
  }
  messages.Show(Text(messages, kKept, {Shown(folder), why}));
}

bool RefuseUnavailableSet(CatalogueDisk& disk, lang::Messages& messages, const ListRow& row) {
  // Only an unreachable volume is refused. Vanished, damaged and incomplete sets return false, so
  // they can still be removed from the list.
  if (InspectSet(disk, row.folder) != SetState::Unavailable) return false;
  messages.Show(Text(messages, kUnavailable, {WithoutTrailingBackslash(row.folder), VolumeRoot(row.folder)}));
  return true;
}

}  // namespace brv::catalogue
