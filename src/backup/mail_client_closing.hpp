#pragma once
// Closing The Bat! before an operation writes its folders, and starting it again afterwards,
// the same for the backup and the restore at every door. It is asked, waited for and asked
// again, never ended by force; while it runs nothing is written.
#include <functional>
#include <optional>
#include <string>

#include "backup/backup_ports.hpp"

namespace brv::backup {

// An unattended run asks again this often, for this long, before it skips the day.
inline constexpr int kUnattendedCloseRetryMs = 60 * 1000;
inline constexpr int kUnattendedCloseRetries = 10;

struct MailClientClosing {
  bool mayWrite = false;    // The Bat! is not running (any more)
  bool closedByUs = false;  // it ran and closed when asked: it is started again afterwards
  std::wstring program;     // what ran, for that start
  std::wstring reason;      // when it may not write: why, as the history keeps it
};

// Asks The Bat! to close. Still open: an unattended run (`unattended`, with `clock` to wait
// on, keeping the windows responsive) asks again every minute for up to ten minutes; otherwise
// the door answers (the window's box with Retry and Cancel, the console says why and stops).
MailClientClosing CloseBeforeWriting(MailClient& client, bool unattended, Clock* clock, const lang::Messages& messages);

// Starts The Bat! again when `closing` ended it, once; nullopt when it started or had not been
// closed, else the line for the final message saying that it stays closed and why.
std::optional<std::wstring> StartAgainAfter(MailClientClosing& closing, MailClient& client,
                                            const lang::Messages& messages);

// The line for the final message when The Bat! is left closed on purpose: the folders it
// would open must be looked at first. Nullopt when it had not been closed.
std::optional<std::wstring> LeaveClosedAfter(MailClientClosing& closing, const lang::Messages& messages);

}  // namespace brv::backup
