#pragma once
// The notice at the end of a completed backup.
#include "backup/backup_ports.hpp"

namespace brv::backup {

// The notification's texts are the same in every language.
inline constexpr wchar_t kNoticeSource[] = L"Brimvault";
inline constexpr wchar_t kNoticeTitle[] = L"Backup done";
inline constexpr wchar_t kNoticeText[] = L"Your backup was completed successfully.";

// Windows 10 and later get the system's notification, whatever `noStatusMsg` says; older
// systems get MSG_7 in a box unless `noStatusMsg` asks for silence.
void ShowCompletionNotice(SystemVersion& version, Notifier& notifier, lang::Messages& messages, bool noStatusMsg);

}  // namespace brv::backup
