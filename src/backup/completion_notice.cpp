#include "backup/backup_messages.hpp"
#include "backup/completion_notice.hpp"

namespace brv::backup {

void ShowCompletionNotice(SystemVersion& version, Notifier& notifier, lang::Messages& messages, bool noStatusMsg) {
  if (version.MajorVersion() >= 10) {
    notifier.ShowSystemNotification(kNoticeSource, kNoticeTitle, kNoticeText);
  } else if (!noStatusMsg) {
    messages.Show(messages.Text(Msg(L"MSG_7")));
  }
}

}  // namespace brv::backup
