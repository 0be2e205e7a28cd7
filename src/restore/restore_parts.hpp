#pragma once
// The four parts a set can give back, and how the user sees them named.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_ports.hpp"
#include "restore/mail_folders.hpp"
#include "restore/restore_messages.hpp"

namespace brv::catalogue {

enum class RestorePart { Mail, Program, User, Registry };
inline constexpr RestorePart kAllParts[] = {RestorePart::Mail, RestorePart::Program, RestorePart::User,
                                            RestorePart::Registry};

inline constexpr const lang::Message& kPartMail = backup::Msg(L"PART_MAIL");
inline constexpr const lang::Message& kPartProgram = backup::Msg(L"PART_PROG");
inline constexpr const lang::Message& kPartUser = backup::Msg(L"PART_USER");
inline constexpr const lang::Message& kPartRegistry = RestoreMsg(L"PART_REG");

// Parts the user chose not to restore, in the final message.
inline constexpr const lang::Message& kPartsLeftOut = RestoreMsg(L"PARTS_LEFT_OUT");

// Where a part of a set goes on this computer instead of the folder the set recorded.
struct PartTarget {
  RestorePart part;
  std::wstring folder;
};

// Why a recorded folder is not this computer's own.
enum class RecordedOrigin { Here, Relative, MissingDrive, OtherProfile, OtherFolder };

// A part that can go into this computer's folder: both paths, and whether the set's folder is
// from elsewhere, which preselects this computer's.
struct HereOffer {
  RestorePart part;
  std::wstring recorded;
  std::wstring here;  // empty: the user chooses its place (the user-defined folder)
  RecordedOrigin origin = RecordedOrigin::Here;
};

// What the user chose in the confirmation.
struct PartsChoice {
  std::vector<RestorePart> parts;
  // Into an empty folder of the user's choice instead of the places the set came from.
  bool elsewhere = false;
  // Only these folders of the mail archive ("\" between the names); empty for all of it.
  std::vector<std::wstring> mailFolders;
  // The parts that go into this computer's folders instead of the recorded ones.
  std::vector<PartTarget> here = {};
};

// The restore's confirmation, where the user chooses the parts, and the shell's window that
// shows where a restore elsewhere has put them.
class RestoreConfirmation {
 public:
  virtual ~RestoreConfirmation() = default;
  // What the confirmation says for a choice, so that it always names what will be replaced.
  using Describe = std::function<std::wstring(const PartsChoice&)>;
  // Shows the text `describe` gives for the current choice, with a tick box for each of
  // `offered`, all ticked at first; the choice when the user goes on, or nullopt when the
  // restore is not to run.
  virtual std::optional<PartsChoice> ChooseParts(const Describe& describe, const std::vector<RestorePart>& offered) = 0;
  virtual void OpenFolder(const std::wstring& folder) = 0;
  // Called before ChooseParts when the set has a mail archive: `readTree` reads its folders,
  // for a choice among them, when the user asks for it.
  virtual void OfferMailFolders(std::function<std::vector<MailFolderNode>()> readTree) { (void)readTree; }
  // Called before ChooseParts with the parts that could go into this computer's folders, and
  // a way to ask the user for a place where an offer has none.
  virtual void OfferThisComputer(const std::vector<HereOffer>& offers,
                                 std::function<std::optional<std::wstring>()> choosePlace) {
    (void)offers;
    (void)choosePlace;
  }
};

// The ticks after the user has chosen folders of the mail (`picked`, where `before` was the
// earlier choice): a new choice of some folders asks for those alone, so the mail stays ticked
// and every other part goes unticked; the user may tick them again. Going back to the whole
// mail folder, or keeping the same folders, leaves the ticks as they are.
std::vector<RestorePart> TicksAfterFolderPick(const std::vector<RestorePart>& ticked,
                                              const std::vector<std::wstring>& before,
                                              const std::vector<std::wstring>& picked);

// The part a step of the description restores; the keys are those of section INFOS.
RestorePart PartOfStepKey(const std::wstring& key);
std::wstring PartName(const lang::Messages& messages, RestorePart part);

}  // namespace brv::catalogue
