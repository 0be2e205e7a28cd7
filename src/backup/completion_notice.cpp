#include "backup/backup_messages.hpp"
#include "backup/completion_notice.hpp"

namespace brv::backup {

void ShowCompletionNotice(uint32_t systemMajorVersion, Notifier& notifier, lang::Messages& messages, bool noStatusMsg) {
  if (systemMajorVersion >= 10) {
    notifier.ShowSystemNotification(kNoticeSource, kNoticeTitle, kNoticeText);
  } else if (!noStatusMsg) {
    messages.Show(messages.Text(Msg(L"MSG_7")));
  }
}

}  // namespace brv::backup
