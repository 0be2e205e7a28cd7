#pragma once
// The steps of a restore as a set's description names them, and the checks that must all pass
// before anything on disk changes.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/restore_ports.hpp"

namespace brv::catalogue {

struct RestoreStep {
  std::wstring key;          // of section INFOS
  std::wstring target;       // the folder as the description names it
  std::wstring archiveName;  // the file name the step uses, or would use
  std::wstring archive;      // its path; empty when the set holds neither name
  bool replacesFolder = false;  // the folder is swapped whole; otherwise the archive goes over it
  std::uint64_t requiredBytes = 0;  // filled by the check

  bool Skipped() const { return archive.empty(); }
  // How messages name the step.
  std::wstring Label() const;
};

// The steps that the description of `setFolder` (with its trailing backslash) names, in their
// fixed order: mail folder, program folder, user-defined folder. A ".tbz" archive wins over the
// ".zip" of the same source.
std::vector<RestoreStep> ReadRestoreSteps(CatalogueDisk& disk, const std::wstring& setFolder);

// Opens every step's archive, looks at its names and weighs its size against the room on the
// target's volume. Returns the message for the first step that cannot run, after filling each
// step's required size.
std::optional<std::wstring> CheckRestoreSteps(std::vector<RestoreStep>& steps, RestoreDisk& disk,
                                              RestoreArchives& archives, const CatalogueMessages& messages);

// True when `inner` is `outer` or lies below it.
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer);

// The parent folder of a path without its trailing backslash; empty for a drive or share root.
std::wstring ParentFolder(const std::wstring& folder);

}  // namespace brv::catalogue
