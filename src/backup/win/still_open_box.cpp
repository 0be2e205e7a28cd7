#include "backup/win/still_open_box.hpp"

#include "ui/choice_box.hpp"

namespace brv::backup {

bool AskRetryStillOpen(HWND owner, const lang::Tlang_system& lang, const std::wstring& text) {
  return AskChoice(owner, text,
                   {{IDRETRY, lang.misc(L"Wiederholen", L"MAILCLIENT_RETRY")},
                    {IDCANCEL, lang.misc(L"Abbrechen", L"MAILCLIENT_CANCEL")}},
                   0) == IDRETRY;
}

}  // namespace brv::backup
