#pragma once
// What came of asking The Bat! to close. It is never ended by force: a mail client ended while
// it writes can leave its message base half-written, the very data a backup is for.
#include <string>

namespace brv::mailclient {

enum class CloseState {
  NotRunning,  // no window of The Bat! was there
  Closed,      // its window and its process have ended
  StillOpen,   // it is still running when the wait ends
};

// Why The Bat! is still open.
enum class StillOpenReason {
  QuestionOpen,   // a question or dialog of its own waits for an answer
  NotResponding,  // its window handles no messages
  DidNotClose,    // it handled the request and stayed open
};

struct CloseOutcome {
  CloseState state = CloseState::NotRunning;
  StillOpenReason reason = StillOpenReason::DidNotClose;  // when StillOpen
  // The program file of the process that closed, for starting it again; empty when the system
  // did not tell.
  std::wstring program;
};

}  // namespace brv::mailclient
