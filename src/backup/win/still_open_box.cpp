#include "backup/win/still_open_box.hpp"

#include "backup/backup_messages.hpp"
#include "ui/choice_box.hpp"

namespace brv::backup {

bool AskRetryStillOpen(HWND owner, const lang::Tlang_system& lang, const std::wstring& text) {
  return AskChoice(owner, text,
                   {{IDRETRY, lang.Text(Msg(L"MAILCLIENT_RETRY"))}, {IDCANCEL, lang.Text(Msg(L"MAILCLIENT_CANCEL"))}},
                   0) == IDRETRY;
}

}  // namespace brv::backup
