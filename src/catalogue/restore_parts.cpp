/*
 * Maps the keys of a set's description to the parts a user can choose, and the parts to their
 * display names.
 */
#include "catalogue/restore_parts.hpp"

namespace brv::catalogue {

// Every key but the two named counts as the user's part; Registry is never returned, as no key
// leads to it.
RestorePart PartOfStepKey(const std::wstring& key) {
  if (key == L"TB_Mail_Dir") return RestorePart::Mail;
  if (key == L"TB_Prog_Dir") return RestorePart::Program;
  return RestorePart::User;
}

std::wstring PartName(const CatalogueMessages& messages, RestorePart part) {
  const MessageText& text = part == RestorePart::Mail      ? kPartMail
                            : part == RestorePart::Program ? kPartProgram
                            : part == RestorePart::User    ? kPartUser
                                                           : kPartRegistry;
  return messages.Text(text.id, text.builtIn);
}

}  // namespace brv::catalogue
