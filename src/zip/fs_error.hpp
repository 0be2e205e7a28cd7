#pragma once
// Why the system refused a file operation, as it says it.
#include <string>

namespace brv::zip {

// The system's error number and its text; a code of 0 means the system gave no reason.
struct FsError {
  int code = 0;
  std::wstring text;
};

}  // namespace brv::zip
