#pragma once
// The steps of a restore as a set's description names them, and the checks that must all pass
// before anything on disk changes.
#include <optional>
#include <string>
#include <vector>

#include "restore/restore_ports.hpp"
#include "common/path_rules.hpp"

namespace brv::catalogue {

struct RestoreStep {
  std::wstring key;          // of section INFOS
  std::wstring target;       // the folder as the description names it, or this computer's
  std::wstring recorded;     // the description's folder when `target` is this computer's
  std::wstring archiveName;  // the file name the step uses, or would use
  std::wstring archive;      // its path; empty when the set holds neither name
  bool replacesFolder = false;  // the folder is swapped whole; otherwise the archive goes over it
  std::wstring archiveFolder;   // only this stored folder of the archive goes into `target`
  std::uint64_t requiredBytes = 0;  // filled by the check
  std::wstring refusal;             // why the target may not be restored to; empty when it may

  bool Skipped() const { return archive.empty(); }
  // How messages name the step.
  std::wstring Label() const;
};

// The steps that the description of `setFolder` (with its trailing backslash) names, in their
// fixed order: mail folder, program folder, user-defined folder. A ".tbz" archive wins over the
// ".zip" of the same source.
std::vector<RestoreStep> ReadRestoreSteps(CatalogueDisk& disk, const std::wstring& setFolder);

// Opens every step's archive, tests it whole, looks at its names and weighs its size against
// the room on the target's volume, before anything changes. Refused: `message` is for the
// user and names the first step that cannot run. Fills each step's required size.
enum class CheckOutcome { Ready, Refused, Cancelled };
CheckOutcome CheckRestoreSteps(std::vector<RestoreStep>& steps, RestoreDisk& disk, RestoreArchives& archives,
                               const lang::Messages& messages, std::wstring& message);

using brv::IsSameOrInside;
using brv::ParentFolder;

}  // namespace brv::catalogue
