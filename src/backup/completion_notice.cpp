/*
 * Announces a finished backup through a system notification or a message box, chosen by the
 * Windows major version, and builds the details line that a caller can have placed below the text.
 */
#include "backup/completion_notice.hpp"

#include "backup/backup_messages.hpp"
#include "common/fill_in.hpp"
#include "common/quantity_words.hpp"

namespace brv::backup {

namespace {

// Empty details add no line break either, so the notice then ends with its own text.
std::wstring BelowIt(const std::wstring& details) { return details.empty() ? L"" : L"\r\n" + details; }

}  // namespace

void ShowCompletionNotice(uint32_t systemMajorVersion, Notifier& notifier, lang::Messages& messages, bool noStatusMsg,
                          const std::wstring& details) {
  if (systemMajorVersion >= 10) {
    notifier.ShowSystemNotification(kNoticeSource, kNoticeTitle, kNoticeText + BelowIt(details));
  } else if (!noStatusMsg) {
    messages.Show(messages.Text(Msg(L"MSG_7")) + BelowIt(details));
  }
}

std::wstring CompletionDetails(const lang::Messages& messages, const std::wstring& setFolder, uint64_t bytes,
                               uint64_t seconds) {
  // Captures messages by reference, so it is only good during this call.
  const StatusTexts texts = [&messages](const wchar_t* id, const wchar_t* builtIn) {
    return messages.Text(lang::Message{id, builtIn});
  };
  return FillIn(messages.Text(Msg(L"BCK_DONE_DETAILS")), {setFolder, SizeWords(bytes, texts), DurationWords(seconds)});
}

}  // namespace brv::backup
