/*
 * Ends a successful backup with one notice: the version is tested first, so the noStatusMsg
 * setting counts only below major version 10.
 */
#include "backup/completion_notice.hpp"

namespace brv::backup {

void ShowCompletionNotice(SystemVersion& version, Notifier& notifier, BackupMessages& messages, bool noStatusMsg) {
  if (version.MajorVersion() >= 10) {
    notifier.ShowSystemNotification(kNoticeSource, kNoticeTitle, kNoticeText);
  } else if (!noStatusMsg) {
    messages.Show(messages.Text(L"MSG_7", L"Backup erfolgreich!"));
  }
}

}  // namespace brv::backup
