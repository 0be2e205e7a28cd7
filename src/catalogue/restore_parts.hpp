#pragma once
// The four parts a set can give back, and how the user sees them named.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_ports.hpp"
#include "catalogue/restore_messages.hpp"

namespace brv::catalogue {

enum class RestorePart { Mail, Program, User, Registry };
inline constexpr RestorePart kAllParts[] = {RestorePart::Mail, RestorePart::Program, RestorePart::User,
                                            RestorePart::Registry};

inline constexpr MessageText kPartMail{L"PART_MAIL", L"Mail-Verzeichnis"};
inline constexpr MessageText kPartProgram{L"PART_PROG", L"Programmverzeichnis"};
inline constexpr MessageText kPartUser{L"PART_USER", L"Benutzerverzeichnis"};
inline constexpr MessageText kPartRegistry{L"PART_REG", L"Registrydaten"};

// Parts the user chose not to restore, in the final message.
inline constexpr MessageText kPartsLeftOut{L"PARTS_LEFT_OUT", L"Auf Wunsch nicht wiederhergestellt: %s"};

// What the user chose in the confirmation.
struct PartsChoice {
  std::vector<RestorePart> parts;
  // Into an empty folder of the user's choice instead of the places the set came from.
  bool elsewhere = false;
};

// The restore's confirmation, where the user chooses the parts, and the shell's window that
// shows where a restore elsewhere has put them.
class RestoreConfirmation {
 public:
  virtual ~RestoreConfirmation() = default;
  // Shows `text` with a tick box for each of `offered`, all ticked; the parts still ticked
  // when the user goes on, or nullopt when the restore is not to run.
  virtual std::optional<PartsChoice> ChooseParts(const std::wstring& text, const std::vector<RestorePart>& offered) = 0;
  virtual void OpenFolder(const std::wstring& folder) = 0;
};

// The part a step of the description restores; the keys are those of section INFOS.
RestorePart PartOfStepKey(const std::wstring& key);
std::wstring PartName(const CatalogueMessages& messages, RestorePart part);

}  // namespace brv::catalogue
