#pragma once
// Small questions to the system that several subsystems ask.
#include <string>

namespace brv::win {

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);

// Lets the calling thread's windows handle what is waiting for them, then returns.
void ProcessPendingMessages();

// The system folder (where reg.exe lives), without a trailing backslash.
std::wstring SystemFolder();

// The user's time separator, as the locale gives it (its first character); ':' when none.
wchar_t LocaleTimeSeparator();

// Puts the whole process, every thread of it, below normal priority while it lives, so that
// work the user does meanwhile goes first.
class BelowNormalPriority {
 public:
  BelowNormalPriority();
  ~BelowNormalPriority();
  BelowNormalPriority(const BelowNormalPriority&) = delete;
  BelowNormalPriority& operator=(const BelowNormalPriority&) = delete;

 private:
  unsigned long previous_;
};

}  // namespace brv::win
