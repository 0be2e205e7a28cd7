#pragma once
// The restore's confirmation as a small modal window: the text of every step, a tick box for
// each part the set can restore, and the buttons to go on or stop.
#include <windows.h>

#include "restore/restore_parts.hpp"

namespace brv::catalogue {

// The window's and its controls' names, by which other programs find them.
inline constexpr wchar_t kPartsDialogName[] = L"restore_parts_form";

class RestorePartsDialog : public RestoreConfirmation {
 public:
  // `owner` is disabled while the dialog is up; `messages` gives the texts of the language.
  RestorePartsDialog(HWND owner, const lang::Messages& messages) : owner_(owner), messages_(messages) {}

  std::optional<PartsChoice> ChooseParts(const Describe& describe, const std::vector<RestorePart>& offered) override;
  // In the shell's file manager.
  void OpenFolder(const std::wstring& folder) override;
  // Offers the button for the mail folders in the next confirmation.
  void OfferMailFolders(std::function<std::vector<MailFolderNode>()> readTree) override {
    readTree_ = std::move(readTree);
  }
  // Offers a tick per part for this computer's folder in the next confirmation.
  void OfferThisComputer(const std::vector<HereOffer>& offers,
                         std::function<std::optional<std::wstring>()> choosePlace) override {
    hereOffers_ = offers;
    choosePlace_ = std::move(choosePlace);
  }

 private:
  std::vector<HereOffer> hereOffers_;
  std::function<std::optional<std::wstring>()> choosePlace_;
  std::function<std::vector<MailFolderNode>()> readTree_;
  HWND owner_;
  const lang::Messages& messages_;
};

}  // namespace brv::catalogue
