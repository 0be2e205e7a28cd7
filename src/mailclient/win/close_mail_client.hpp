#pragma once
// Ending The Bat! before its files are read or replaced.

namespace brv::mailclient {

// Asks The Bat!'s main window (class "TMailerForm") to close and waits up to 10 s, less when
// its thread is hung; a window still there afterwards costs The Bat! its process. Returns once
// the process has ended, or after a bounded wait for it.
void CloseMailClient();

}  // namespace brv::mailclient
