/*
 * Decides where the parts of a backup set go when their recorded folders are not this computer's,
 * and makes the steps and the registry export follow. OffersHere rates each recorded folder with
 * OriginOf and puts a local folder beside it; PreselectedHere turns those offers into targets.
 * PointStepsHere writes targets into the steps and keeps the old folder in `recorded`. The
 * registry rewrite is derived from that pair of folders, so the steps must be pointed before
 * RewriteExportHere runs. ListingHere goes the same way on its own copy of the outline, to show
 * the outcome beforehand.
 */
#include "restore/restore_here.hpp"

#include <algorithm>

#include "common/path_rules.hpp"

namespace brv::catalogue {

namespace {

bool SamePath(const std::wstring& a, const std::wstring& b) { return ComparablePath(a) == ComparablePath(b); }

// A skipped step counts as absent, so its part gets no offer. The pointer leads into `steps` and
// holds only while that vector is unchanged.
const RestoreStep* StepOf(const std::vector<RestoreStep>& steps, RestorePart part) {
  for (const RestoreStep& step : steps)
    if (!step.Skipped() && PartOfStepKey(step.key) == part) return &step;
  return nullptr;
}

}  // namespace

RecordedOrigin OriginOf(RestorePart part, const std::wstring& recorded, const ThisComputer& here, CatalogueDisk& disk) {
  if (!IsFullPath(recorded)) return RecordedOrigin::Relative;
  // Asks for the root alone: a recorded D:\Mail on a computer without D: ends here, before its
  // folder is looked for.
  if (!disk.VolumeReachable(recorded.substr(0, RootLength(recorded)))) return RecordedOrigin::MissingDrive;
  // With profiles in C:\Users and this user in C:\Users\new, C:\Users\old\Mail is another
  // profile's, while C:\Users\new\Mail and C:\Users itself are not. An unknown userProfile makes
  // everything below the profiles folder another's.
  if (!here.profilesFolder.empty() && IsSameOrInside(recorded, here.profilesFolder) &&
      !SamePath(recorded, here.profilesFolder) &&
      (here.userProfile.empty() || !IsSameOrInside(recorded, here.userProfile)))
    return RecordedOrigin::OtherProfile;
  // The user-defined folder has no installed or standard place to be compared with.
  if (part == RestorePart::User) return RecordedOrigin::Here;
  const std::wstring& installed = part == RestorePart::Mail ? here.installedMail : here.installedProgram;
  // An installed folder settles the matter alone: a recorded folder that differs is OtherFolder
  // even if it exists here.
  if (!installed.empty()) return SamePath(recorded, installed) ? RecordedOrigin::Here : RecordedOrigin::OtherFolder;
  const std::wstring& standard = part == RestorePart::Mail ? here.standardMail : here.standardProgram;
  // Without an installation, a folder that is still there is this computer's own.
  if (standard.empty() || SamePath(recorded, standard) || disk.FolderExists(recorded)) return RecordedOrigin::Here;
  return RecordedOrigin::OtherFolder;
}

std::wstring ThisComputersFolder(RestorePart part, const ThisComputer& here) {
  switch (part) {
    case RestorePart::Mail:
      return WithoutTrailingBackslash(here.installedMail.empty() ? here.standardMail : here.installedMail);
    case RestorePart::Program:
      return WithoutTrailingBackslash(here.installedProgram.empty() ? here.standardProgram : here.installedProgram);
    case RestorePart::User:
    case RestorePart::Registry:
      break;
  }
  return {};
}

std::vector<HereOffer> OffersHere(const std::vector<RestoreStep>& steps, const ThisComputer& here, CatalogueDisk& disk) {
  std::vector<HereOffer> offers;
  std::vector<registry::FolderMove> moves;
  // Mail and program come first because the user-defined folder below is matched against their
  // moves.
  for (RestorePart part : {RestorePart::Mail, RestorePart::Program}) {
    const RestoreStep* step = StepOf(steps, part);
    if (!step) continue;
    HereOffer offer{part, step->target, ThisComputersFolder(part, here), OriginOf(part, step->target, here, disk)};
    if (offer.here.empty()) continue;
    // Kept even when both folders are the same: a user-defined folder inside an unmoved mail
    // folder must match that one and stay, although a program folder around both moves.
    moves.push_back({offer.recorded, offer.here});
    // This computer's folder is the recorded one: nothing to choose.
    if (!SamePath(offer.here, offer.recorded)) offers.push_back(std::move(offer));
  }
  if (const RestoreStep* user = StepOf(steps, RestorePart::User)) {
    HereOffer offer{RestorePart::User, user->target, {}, OriginOf(RestorePart::User, user->target, here, disk)};
    // Inside a folder that moves, it moves along; the innermost such folder decides.
    size_t matched = 0;
    for (const registry::FolderMove& move : moves) {
      const std::optional<std::wstring> moved = ReplaceLeadingFolder(user->target, move.from, move.to);
      // With C:\TB going to D:\TB and C:\TB\Mail to E:\Mail, C:\TB\Mail\x becomes E:\Mail\x, as
      // the longer match wins. At equal length the mail folder's move, entered first, stays.
      if (moved && ComparablePath(move.from).size() > matched) {
        offer.here = WithoutTrailingBackslash(*moved);
        matched = ComparablePath(move.from).size();
      }
    }
    if (offer.here.empty() && offer.origin == RecordedOrigin::OtherProfile && !here.userProfile.empty()) {
      // C:\Users\old\Documents\x becomes the same place in this user's profile.
      std::wstring oldProfile = WithoutTrailingBackslash(user->target);
      // Climbs from C:\Users\old\Documents\x to C:\Users\old, whose parent is the profiles folder;
      // the empty parent of a root ends the climb as well.
      while (!ParentFolder(oldProfile).empty() && !SamePath(ParentFolder(oldProfile), here.profilesFolder))
        oldProfile = ParentFolder(oldProfile);
      if (std::optional<std::wstring> moved = ReplaceLeadingFolder(user->target, oldProfile, here.userProfile))
        offer.here = WithoutTrailingBackslash(*moved);
    }
    // A folder of this computer that moves with nothing stays where it is.
    if (offer.here.empty() ? offer.origin != RecordedOrigin::Here : !SamePath(offer.here, offer.recorded))
      offers.push_back(std::move(offer));
  }
  return offers;
}

// An offer alone is no sign of another computer: without an installation, a recorded folder that
// still exists is Here and yet is offered the standard place.
bool FromElsewhere(const std::vector<HereOffer>& offers) {
  return std::any_of(offers.begin(), offers.end(),
                     [](const HereOffer& offer) { return offer.origin != RecordedOrigin::Here; });
}

std::vector<PartTarget> PreselectedHere(const std::vector<HereOffer>& offers) {
  std::vector<PartTarget> targets;
  // One foreign folder is enough to preselect each offer that has a folder here, those rated Here
  // included. No targets means that the steps keep their recorded folders.
  if (!FromElsewhere(offers)) return targets;
  for (const HereOffer& offer : offers)
    if (!offer.here.empty()) targets.push_back({offer.part, offer.here});
  return targets;
}

void PointStepsHere(std::vector<RestoreStep>& steps, const std::vector<PartTarget>& targets) {
  for (RestoreStep& step : steps) {
    if (step.Skipped()) continue;
    const RestorePart part = PartOfStepKey(step.key);
    for (const PartTarget& target : targets) {
      if (target.part != part || target.folder.empty() || SamePath(target.folder, step.target)) continue;
      // Set at the first pointing only: a step sent from D:\A to E:\B and then to F:\C still
      // records D:\A, the name the registry export holds.
      if (step.recorded.empty()) step.recorded = step.target;
      // The set's folder values end in a backslash for the user-defined folder; the form stays.
      step.target = step.recorded.back() == L'\\' ? WithTrailingBackslash(target.folder)
                                                  : WithoutTrailingBackslash(target.folder);
    }
  }
}

// A step pointed away and then back has `recorded` set but moves nothing, so the two folders are
// compared as well.
std::vector<registry::FolderMove> FolderMovesOf(const std::vector<RestoreStep>& steps) {
  std::vector<registry::FolderMove> moves;
  for (const RestoreStep& step : steps)
    if (!step.Skipped() && !step.recorded.empty() && !SamePath(step.recorded, step.target))
      moves.push_back({WithoutTrailingBackslash(step.recorded), WithoutTrailingBackslash(step.target)});
  return moves;
}

// A part that was never pointed leaves its field empty. The user-defined folder has no field here
// and reaches the rewrite through FolderMovesOf.
registry::MailClientFolders MailClientFoldersOf(const std::vector<RestoreStep>& steps) {
  registry::MailClientFolders folders;
  for (const RestoreStep& step : steps) {
    if (step.Skipped() || step.recorded.empty()) continue;
    const RestorePart part = PartOfStepKey(step.key);
    if (part == RestorePart::Mail) folders.mail = WithoutTrailingBackslash(step.target);
    if (part == RestorePart::Program) folders.program = WithoutTrailingBackslash(step.target);
  }
  return folders;
}

registry::RewrittenExport RewriteExportHere(const std::string& checkedBytes, const std::vector<RestoreStep>& steps) {
  return registry::RewriteExportFolders(checkedBytes, MailClientFoldersOf(steps), FolderMovesOf(steps));
}

std::wstring FromTo(const std::wstring& from, const std::wstring& to) {
  return WithoutTrailingBackslash(from) + L" \u2192 " + WithoutTrailingBackslash(to);
}

std::wstring ListingHere(RestoreOutline outline, const PartsChoice& choice, const std::string& checkedBytes,
                         const ProtectedFolders& folders, const lang::Messages& messages, bool fromElsewhere) {
  auto ticked = [&choice](RestorePart part) {
    return std::find(choice.parts.begin(), choice.parts.end(), part) != choice.parts.end();
  };
  // A folder chosen for a part that was unticked afterwards must not move that part.
  std::vector<PartTarget> here;
  for (const PartTarget& target : choice.here)
    if (ticked(target.part)) here.push_back(target);
  if (!here.empty()) {
    // The recorded folders' refusals no longer hold for parts that go elsewhere.
    for (RestoreStep& step : outline.steps) step.refusal.clear();
    // Pointing comes before the check, which is to judge the new targets and not the recorded
    // ones.
    PointStepsHere(outline.steps, here);
    CheckRestoreTargets(outline.steps, outline.setFolder, folders, messages);
  }
  std::wstring text = ConfirmationListing(outline, choice, {}, messages);
  if (fromElsewhere) text = Text(messages, kFromElsewhere) + L"\r\n" + text;
  if (here.empty() || checkedBytes.empty() || !ticked(RestorePart::Registry)) return text;
  // Only ticked parts may shape the rewrite. The listing above had to be built first, while the
  // outline still held the unticked steps.
  std::erase_if(outline.steps, [&](const RestoreStep& step) { return !ticked(PartOfStepKey(step.key)); });
  const registry::RewrittenExport rewritten = RewriteExportHere(checkedBytes, outline.steps);
  if (!rewritten.Rewritten()) return text + L"\r\n\u2022 " + Text(messages, kRegistryNotRewritten, {rewritten.problem});
  if (rewritten.changes.empty()) return text + L"\r\n\u2022 " + Text(messages, kRegistryNoValuesHere);
  text += L"\r\n\u2022 " + Text(messages, kRegistryValuesHere);
  for (const registry::ValueChange& change : rewritten.changes)
    text += L"\r\n\u2013 " + change.name + L": " + FromTo(change.before, change.after);
  return text;
}

}  // namespace brv::catalogue
