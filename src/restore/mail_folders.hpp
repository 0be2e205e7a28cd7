#pragma once
// The folders of a mail archive as the user picks among them, and the restore steps that
// replace only the picked ones.
#include <cstdint>
#include <string>
#include <vector>

#include "restore/restore_plan.hpp"

namespace brv::catalogue {

struct ArchiveMember {
  std::wstring name;  // as stored, "/" or "\" between the names
  std::uint64_t size = 0;
  bool isFolder = false;
};

struct MailFolderNode {
  std::wstring name;        // its own name, as first stored
  std::wstring path;        // from the archive's top, "\" between the names
  std::uint64_t bytes = 0;  // of every file below it
  std::uint64_t files = 0;
  std::vector<MailFolderNode> children;  // sorted by name
};

// The folder tree of the archive's names: the accounts at the top, their folders below. A name
// that would be written outside the target is left out, and so are files at the top level.
std::vector<MailFolderNode> BuildMailFolderTree(const std::vector<ArchiveMember>& members);

// The picks as folders to replace, "\" between the names: names that could lead outside the
// mail folder are dropped, and so is a pick inside another one, which goes with it.
std::vector<std::wstring> NormalizedFolderPicks(const std::vector<std::wstring>& picks);

// The mail step split into one step per picked folder, each replacing that folder whole below
// the mail folder's target.
std::vector<RestoreStep> FolderSteps(const RestoreStep& mail, const std::vector<std::wstring>& picks);

// Replaces the mail step in `steps` by its folder steps; nothing when there are no picks.
void RestrictMailStep(std::vector<RestoreStep>& steps, const std::vector<std::wstring>& picks);

}  // namespace brv::catalogue
