#pragma once
// A set made on another computer, or before Windows was installed anew: which of its recorded
// folders are not this computer's, where its parts go here instead, and how its registry
// export follows them.
#include <optional>
#include <string>
#include <vector>

#include "restore/restore_confirmation.hpp"
#include "restore/restore_messages.hpp"
#include "restore/restore_parts.hpp"
#include "restore/restore_plan.hpp"
#include "restore/restore_targets.hpp"
#include "registry/reg_rewrite.hpp"

namespace brv::catalogue {

inline constexpr const lang::Message& kFromElsewhere = RestoreMsg(L"HERE_ELSEWHERE");
inline constexpr const lang::Message& kConfirmHere = RestoreMsg(L"HERE_STEP");
inline constexpr const lang::Message& kRegistryValuesHere = RestoreMsg(L"HERE_REG_VALUES");
inline constexpr const lang::Message& kRegistryNoValuesHere = RestoreMsg(L"HERE_REG_NONE");
inline constexpr const lang::Message& kRegistryNotRewritten = RestoreMsg(L"HERE_REG_FAILED");
inline constexpr const lang::Message& kChooseUserPlace = RestoreMsg(L"HERE_USER_CHOOSE");

// Where this computer keeps The Bat!'s folders, and whose profile the restore runs in.
struct ThisComputer {
  std::wstring installedProgram;  // The Bat!'s registry values here; empty when absent
  std::wstring installedMail;
  std::wstring standardProgram;  // %ProgramFiles%\The Bat!
  std::wstring standardMail;     // %APPDATA%\The Bat!
  std::wstring userProfile;      // this user's profile
  std::wstring profilesFolder;   // the folder that holds every user's profile
};

// Whether the set's folder `recorded` for `part` is this computer's. A relative folder, one on
// a drive that is not there and one under another user's profile are from elsewhere; so is a
// folder of The Bat! that differs from the installed one, or, with none installed, from the
// standard place while it does not exist here.
RecordedOrigin OriginOf(RestorePart part, const std::wstring& recorded, const ThisComputer& here, CatalogueDisk& disk);

// This computer's folder for the mail or program part; empty for the user-defined folder.
std::wstring ThisComputersFolder(RestorePart part, const ThisComputer& here);

// The parts of `steps` (as the set names them) with this computer's folders beside their
// recorded ones, where they differ. The user-defined folder follows the mail or program folder
// it lies in, or goes to the same place in this user's profile; otherwise, when it is from
// elsewhere, its place is left to the user.
std::vector<HereOffer> OffersHere(const std::vector<RestoreStep>& steps, const ThisComputer& here, CatalogueDisk& disk);

// True when any offer's recorded folder is from elsewhere.
bool FromElsewhere(const std::vector<HereOffer>& offers);

// The parts of a set from elsewhere go to this computer's folders at first; each offer that
// has a folder here.
std::vector<PartTarget> PreselectedHere(const std::vector<HereOffer>& offers);

// Points each step of a part in `targets` at its folder; the step keeps its recorded folder in
// `recorded`. Steps already pointed keep the folder they were recorded with.
void PointStepsHere(std::vector<RestoreStep>& steps, const std::vector<PartTarget>& targets);

// The folder moves of the pointed steps, and the folders The Bat!'s own values are to name.
std::vector<registry::FolderMove> FolderMovesOf(const std::vector<RestoreStep>& steps);
registry::MailClientFolders MailClientFoldersOf(const std::vector<RestoreStep>& steps);

// The set's checked registry export pointed at the folders of the pointed steps.
registry::RewrittenExport RewriteExportHere(const std::string& checkedBytes, const std::vector<RestoreStep>& steps);

// "from \u2192 to", as the listing and the console show a move.
std::wstring FromTo(const std::wstring& from, const std::wstring& to);

// What the confirmation says for `choice` when parts may go to this computer's folders: the
// steps of the ticked parts pointed there and checked as any target is, and the registry
// values the import would change. `checkedBytes` is the set's export, empty when it cannot be
// imported.
std::wstring ListingHere(RestoreOutline outline, const PartsChoice& choice, const std::string& checkedBytes,
                         const ProtectedFolders& folders, const lang::Messages& messages, bool fromElsewhere);

}  // namespace brv::catalogue
