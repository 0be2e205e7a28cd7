#pragma once
// Every table of messages in the program, so the built-in texts can be checked against the
// language files. A subsystem's new table is added here.
#include "app/app_messages.hpp"
#include "backup/backup_messages.hpp"
#include "catalogue/catalogue_messages.hpp"
#include "lang/language_switch.hpp"
#include "lang/message.hpp"
#include "mailclient/source_choice.hpp"
#include "restore/check_messages.hpp"
#include "restore/restore_messages.hpp"
#include "schedule/schedule_messages.hpp"

namespace brv {

inline const lang::MessageTable kMessageTables[] = {
    lang::kLanguageSwitchMessages, mailclient::kSourceChoiceMessages,
    backup::kBackupMessages,       catalogue::kCatalogueMessages,
    catalogue::kCheckMessages,     catalogue::kRestoreMessages,
    schedule::kScheduleMessages,   kAppMessages,
};

}  // namespace brv
