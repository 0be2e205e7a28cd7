#include "restore/mail_folders.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "common/path_rules.hpp"
#include "zip/entry_names.hpp"

namespace brv::catalogue {

namespace {

std::vector<std::wstring> Components(const std::wstring& name) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = name.size();
    std::wstring part = name.substr(start, end - start);
    if (!part.empty() && part != L".") parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

struct Building {
  MailFolderNode node;
  // Keyed as the system compares names, so "Inbox" and "INBOX" are one folder on disk.
  std::map<std::wstring, std::unique_ptr<Building>> children;
};

MailFolderNode Finished(Building& building) {
  MailFolderNode node = std::move(building.node);
  for (auto& [key, child] : building.children) node.children.push_back(Finished(*child));
  std::sort(node.children.begin(), node.children.end(),
            [](const MailFolderNode& a, const MailFolderNode& b) { return ComparablePath(a.name) < ComparablePath(b.name); });
  return node;
}

}  // namespace

std::vector<MailFolderNode> BuildMailFolderTree(const std::vector<ArchiveMember>& members) {
  Building root;
  for (const ArchiveMember& member : members) {
    if (!zip::IsAcceptableEntryName(member.name)) continue;
    const std::vector<std::wstring> parts = Components(member.name);
    const bool endsInSeparator = member.name.back() == L'/' || member.name.back() == L'\\';
    const size_t folders = member.isFolder || endsInSeparator ? parts.size() : parts.size() - 1;
    Building* at = &root;
    std::wstring path;
    std::vector<Building*> chain;
    for (size_t i = 0; i < folders; ++i) {
      path += (path.empty() ? L"" : L"\\") + parts[i];
      std::unique_ptr<Building>& child = at->children[ComparablePath(parts[i])];
      if (!child) {
        child = std::make_unique<Building>();
        child->node.name = parts[i];
        child->node.path = path;
      }
      path = child->node.path;  // the first spelling names the folder
      at = child.get();
      chain.push_back(at);
    }
    if (folders == parts.size()) continue;
    for (Building* folder : chain) {
      folder->node.bytes += member.size;
      ++folder->node.files;
    }
  }
  return Finished(root).children;
}

std::vector<std::wstring> NormalizedFolderPicks(const std::vector<std::wstring>& picks) {
  std::vector<std::wstring> normal;
  for (const std::wstring& pick : picks) {
    if (!zip::IsAcceptableEntryName(pick)) continue;
    std::wstring joined;
    for (const std::wstring& part : Components(pick)) joined += (joined.empty() ? L"" : L"\\") + part;
    normal.push_back(std::move(joined));
  }
  // Outer folders first, so that one inside them is seen to be covered; otherwise in the
  // order picked, which is the tree's.
  std::stable_sort(normal.begin(), normal.end(),
            [](const std::wstring& a, const std::wstring& b) { return Components(a).size() < Components(b).size(); });
  std::vector<std::wstring> kept;
  for (const std::wstring& pick : normal) {
    const bool covered = std::any_of(kept.begin(), kept.end(), [&](const std::wstring& outer) {
      return ComparablePath(outer) == ComparablePath(pick) || zip::IsInsideEntryFolder(pick, outer);
    });
    if (!covered) kept.push_back(pick);
  }
  return kept;
}

std::vector<RestoreStep> FolderSteps(const RestoreStep& mail, const std::vector<std::wstring>& picks) {
  std::vector<RestoreStep> steps;
  for (const std::wstring& pick : NormalizedFolderPicks(picks)) {
    RestoreStep step = mail;
    step.archiveFolder = pick;
    step.target = WithTrailingBackslash(mail.target) + pick + L"\\";
    step.replacesFolder = true;
    steps.push_back(std::move(step));
  }
  return steps;
}

void RestrictMailStep(std::vector<RestoreStep>& steps, const std::vector<std::wstring>& picks) {
  if (picks.empty()) return;
  const auto mail = std::find_if(steps.begin(), steps.end(), [](const RestoreStep& step) {
    return step.key == L"TB_Mail_Dir" && !step.Skipped();
  });
  if (mail == steps.end()) return;
  std::vector<RestoreStep> folders = FolderSteps(*mail, picks);
  const auto at = steps.erase(mail);
  steps.insert(at, folders.begin(), folders.end());
}

}  // namespace brv::catalogue
