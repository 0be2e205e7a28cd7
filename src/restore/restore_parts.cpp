/*
 * Maps description keys to restore parts, parts to their displayed names, and a new choice of mail
 * folders to the ticks that follow from it.
 */
#include "restore/restore_parts.hpp"

#include "restore/mail_folders.hpp"

namespace brv::catalogue {

RestorePart PartOfStepKey(const std::wstring& key) {
  if (key == L"TB_Mail_Dir") return RestorePart::Mail;
  if (key == L"TB_Prog_Dir") return RestorePart::Program;
  // Variable_Dir lands here, and so does any key not listed above, so a new kind of step needs its
  // own line.
  return RestorePart::User;
}

std::vector<RestorePart> TicksAfterFolderPick(const std::vector<RestorePart>& ticked,
                                              const std::vector<std::wstring>& before,
                                              const std::vector<std::wstring>& picked) {
  const std::vector<std::wstring> now = NormalizedFolderPicks(picked);
  // Both lists are normalized before they are compared; an empty result means no restriction to
  // some folders.
  if (now.empty() || now == NormalizedFolderPicks(before)) return ticked;
  return {RestorePart::Mail};
}

std::wstring PartName(const lang::Messages& messages, RestorePart part) {
  const lang::Message& text = part == RestorePart::Mail      ? kPartMail
                              : part == RestorePart::Program ? kPartProgram
                              : part == RestorePart::User    ? kPartUser
                                                             : kPartRegistry;
  return messages.Text(text);
}

}  // namespace brv::catalogue
