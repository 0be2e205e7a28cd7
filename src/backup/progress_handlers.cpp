/*
 * Turns the archiver's events into updates of the progress display and hands the user's cancel
 * request back. Attach connects the four events. Both progress handlers pass a time gate, set the
 * parts that changed and then pump the message queue. The overall handler also swaps the windows
 * at start and end and resets the remembered positions and times of both. The two failure handlers
 * restore the windows and leave by exception.
 */
#include "backup/progress_handlers.hpp"

#include <chrono>
#include <cmath>

#include "backup/abort_error.hpp"
#include "mailclient/path_helpers.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::backup {

int BarPosition(double percent) {
  // A NaN would slip through both range checks below and reach the cast, where its conversion to
  // int is undefined. Infinities end at 0 here as well.
  if (!std::isfinite(percent)) return 0;
  const double lower = std::floor(percent);
  const double fraction = percent - lower;
  double rounded = lower;
  if (fraction > 0.5) {
    rounded = lower + 1;
  } else if (fraction == 0.5) {
    // An even lower neighbour keeps the half, an odd one gives it up: 2.5 becomes 2 and 3.5
    // becomes 4.
    rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  }
  // Files that grow while they are read can report more than 100; the bars end at 100.
  if (rounded < 0) return 0;
  if (rounded > 100) return 100;
  return static_cast<int>(rounded);
}

int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

ProgressHandlers::ProgressHandlers(ProgressView& view, TaskbarProgress& taskbar, const bool& autoBackup,
                                   MillisecondClock clock)
    : view_(view), taskbar_(taskbar), autoBackup_(autoBackup), clock_(std::move(clock)) {}

// Answers true and starts a new interval, or answers false and leaves the old one running. An
// empty `last` is due at once. With a last refresh at 100 and an interval of 20, a call at 119 is
// refused and one at 120 passes. A clock that reads earlier than the last refresh also counts as
// due, so the display does not stall until it catches up.
bool ProgressHandlers::Due(std::optional<int64_t>& last) {
  const int64_t now = clock_();
  if (last && now - *last < kRefreshMs && now >= *last) return false;
  last = now;
  return true;
}

void ProgressHandlers::ArchiverFileProgress(const std::wstring& FileName, double Progress, bool& Cancel) {
  if (!Due(fileRefreshed_)) {
    // Even without a refresh the archiver gets the current cancel flag, so a click handled by an
    // earlier message pump reaches it before the interval is over.
    Cancel = view_.CancelRequested();
    return;
  }
  const int position = BarPosition(Progress);
  if (filePosition_ != position) view_.SetFilePosition(position);
  filePosition_ = position;
  // A large file reports every block under the same name: its label is already up, and
  // measuring and repainting it again would take the thread that reads the file.
  if (FileName != labelledFile_) {
    const std::wstring shortName = mailclient::ShortenPath(
        FileName, [this](std::wstring_view text) { return view_.FileLabelTextWidth(text); }, kFileLabelMaxWidth);
    view_.SetFileLabel(shortName, FileName);
    labelledFile_ = FileName;
  }
  Cancel = view_.CancelRequested();
  view_.ProcessPendingMessages();
}

void ProgressHandlers::ArchiverOverallProgress(double Progress, zip::TZipProgressPhase ProgressPhase, bool& Cancel) {
  // An unattended run shows nothing and leaves the windows as they are.
  if (autoBackup_) return;
  if (ProgressPhase == zip::TZipProgressPhase::ppStart) {
    view_.ShowProgressWindow();
    view_.HideMainWindow();
  } else if (ProgressPhase == zip::TZipProgressPhase::ppEnd) {
    view_.HideProgressWindow();
    view_.ShowMainWindow();
  }
  // An operation's start and end set every bar, whatever the one before left, and at once.
  if (ProgressPhase != zip::TZipProgressPhase::ppProcess) {
    // Forgetting the positions lets the next set calls through even for an unchanged number, and
    // forgetting the times opens both gates at once. The file bar itself follows with the next
    // file event.
    filePosition_.reset();
    overallPosition_.reset();
    taskbarPosition_.reset();
    fileRefreshed_.reset();
    overallRefreshed_.reset();
  }
  if (!Due(overallRefreshed_)) {
    Cancel = view_.CancelRequested();
    return;
  }
  const int position = BarPosition(Progress);
  if (overallPosition_ != position) view_.SetOverallPosition(position);
  overallPosition_ = position;
  if (taskbarPosition_ != position) taskbar_.SetProgress(position, 100);
  taskbarPosition_ = position;
  Cancel = view_.CancelRequested();
  view_.ProcessPendingMessages();
}

// The windows must be swapped back before the throw, since nothing after it runs here.
void ProgressHandlers::ArchiverDiskFull() {
  view_.ShowMessage(kDiskFullText);
  view_.HideProgressWindow();
  view_.ShowMainWindow();
  throw EAbort();
}

void ProgressHandlers::ArchiverProcessFileFailure(const std::wstring& ErrorMessage) {
  view_.ShowMessage(ErrorMessage);
  view_.HideProgressWindow();
  view_.ShowMainWindow();
  throw EAbort();
}

// The lambdas keep a bare pointer to this object, so it must outlive the archiver's last event and
// stay where it is in memory.
void ProgressHandlers::Attach(zip::TZipArchiver& archiver) {
  archiver.OnFileProgress = [this](zip::TZipArchiver*, const std::wstring& FileName, double Progress,
                                   zip::TZipProcessOperation, zip::TZipProgressPhase, bool& Cancel) {
    ArchiverFileProgress(FileName, Progress, Cancel);
  };
  archiver.OnOverallProgress = [this](zip::TZipArchiver*, double Progress, zip::TZipProcessOperation,
                                      zip::TZipProgressPhase ProgressPhase, bool& Cancel) {
    ArchiverOverallProgress(Progress, ProgressPhase, Cancel);
  };
  archiver.OnDiskFull = [this](zip::TZipArchiver*, int, const std::wstring&, bool&) { ArchiverDiskFull(); };
  archiver.OnProcessFileFailure = [this](zip::TZipArchiver*, const std::wstring&, zip::TZipProcessOperation, int,
                                         int, const std::wstring& ErrorMessage,
                                         zip::TZipAction&) { ArchiverProcessFileFailure(ErrorMessage); };
}

}  // namespace brv::backup
