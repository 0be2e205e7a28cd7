#include "backup/completion_notice.hpp"

namespace brv::backup {

void ShowCompletionNotice(uint32_t systemMajorVersion, Notifier& notifier, BackupMessages& messages, bool noStatusMsg) {
  if (systemMajorVersion >= 10) {
    notifier.ShowSystemNotification(kNoticeSource, kNoticeTitle, kNoticeText);
  } else if (!noStatusMsg) {
    messages.Show(messages.Text(L"MSG_7", L"Backup erfolgreich!"));
  }
}

}  // namespace brv::backup
