#pragma once
// The main window's handlers of the archive component's four events: the progress window in
// place of the main window, the two bars, taskbar progress, and the end of an operation when
// the disk is full or a file fails.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backup/backup_ports.hpp"
#include "zip/zip_events.hpp"

namespace brv::zip {
class TZipArchiver;
}

namespace brv::backup {

// The progress window and the main window as the handlers see them.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // Showing the progress window clears its cancel request.
  virtual void ShowProgressWindow() = 0;
  virtual void HideProgressWindow() = 0;
  virtual void ShowMainWindow() = 0;
  virtual void HideMainWindow() = 0;
  virtual void SetOverallPosition(int position) = 0;
  virtual void SetFilePosition(int position) = 0;
  virtual void SetFileLabel(const std::wstring& caption, const std::wstring& hint) = 0;
  // Width of a text in the file label's font, in pixels at 96 DPI.
  virtual int FileLabelTextWidth(std::wstring_view text) const = 0;
  virtual bool CancelRequested() const = 0;
  virtual void ProcessPendingMessages() = 0;
  virtual void ShowMessage(const std::wstring& text) = 0;
};

inline constexpr int kFileLabelMaxWidth = 250;
inline constexpr wchar_t kDiskFullText[] = L"Disk full!";

// A percentage as a bar position: to the nearest integer, halves to the even neighbour.
int BarPosition(double percent);

// The windows are brought up to date at most this often while an operation runs: a test reports
// thousands of blocks a second, and each repaint and each look at the message queue costs a
// fraction of a millisecond, more than reading a block. A cancel is still seen within it.
inline constexpr int64_t kRefreshMs = 20;

// Milliseconds of a steady clock.
using MillisecondClock = std::function<int64_t()>;
int64_t SteadyMilliseconds();

class ProgressHandlers {
 public:
  // `autoBackup` is read at every event, since the daily run sets it just for its own call.
  ProgressHandlers(ProgressView& view, TaskbarProgress& taskbar, const bool& autoBackup,
                   MillisecondClock clock = SteadyMilliseconds);

  void ArchiverFileProgress(const std::wstring& FileName, double Progress, bool& Cancel);
  void ArchiverOverallProgress(double Progress, zip::TZipProgressPhase ProgressPhase, bool& Cancel);
  // Both end the running operation with EAbort.
  [[noreturn]] void ArchiverDiskFull();
  [[noreturn]] void ArchiverProcessFileFailure(const std::wstring& ErrorMessage);

  // Assigns the four handlers to the component's events.
  void Attach(zip::TZipArchiver& archiver);

 private:
  ProgressView& view_;
  TaskbarProgress& taskbar_;
  const bool& autoBackup_;
  std::optional<std::wstring> labelledFile_;  // the full name the file label shows now
  // What the bars and the taskbar show now: a test reports thousands of blocks a second, and
  // setting a position again repaints nothing new but costs a call into the window system.
  std::optional<int> filePosition_, overallPosition_, taskbarPosition_;
  // Whether the time has come to bring a handler's part of the window up to date.
  bool Due(std::optional<int64_t>& last);
  MillisecondClock clock_;
  std::optional<int64_t> fileRefreshed_, overallRefreshed_;
};

}  // namespace brv::backup
