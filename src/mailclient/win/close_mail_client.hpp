#pragma once
// Asking The Bat! to close before its files are read or replaced. It is never ended by force.
#include "mailclient/close_outcome.hpp"

namespace brv::mailclient {

// Asks The Bat!'s main window (class "TMailerForm") to close and waits up to 10 s for it to go,
// then for its process to end; this thread's windows handle their messages meanwhile. No new
// request is sent while a question of its own is open or its window does not respond.
CloseOutcome CloseMailClient();

// Whether The Bat!'s main window is there.
bool MailClientRunning();

}  // namespace brv::mailclient
