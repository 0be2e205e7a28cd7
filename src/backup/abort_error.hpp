#pragma once
// The silent abort: ends a running archive operation from inside one of its event handlers.
// The top-level error display shows nothing for it; a command that catches errors sees it like
// any other.
#include <stdexcept>

namespace brv::backup {

class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation abgebrochen") {}
};

}  // namespace brv::backup
