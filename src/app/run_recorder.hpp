#pragma once
// Where a door keeps its runs, and a restore or a check run as every door runs it: the
// operation, then its line in the run history.
#include <cstdint>
#include <functional>
#include <utility>

#include "app/run_records.hpp"
#include "backup/backup_ports.hpp"
#include "history/run_entry.hpp"

namespace brv {

class RunRecorder {
 public:
  using Recording = std::function<void(const history::RunEntry&)>;
  // `alert` raises the alert of an unattended run whatever its outcome; none: the door has none.
  explicit RunRecorder(Recording record, Recording alert = nullptr)
      : record_(std::move(record)), alert_(std::move(alert)) {}
  // One line of the run history; the window also raises or clears the alert of an unattended run.
  void Record(const history::RunEntry& entry) const { record_(entry); }
  // Something the user must see of a run that ended well, such as a rule that was off.
  void Alert(const history::RunEntry& entry) const {
    if (alert_) alert_(entry);
  }

 private:
  Recording record_;
  Recording alert_;
};

// The clock of a run: its start for the history, milliseconds from a fixed point for its length.
struct RunClock {
  backup::Clock& clock;
  std::function<uint64_t()> ticks;
};

// `run` returns a report with `ran`, `outcome`, `setFolder` and `reason`; one that did not run
// (refused before it began) leaves no line.
template <typename Report, typename Run>
Report RunRecorded(history::RunKind kind, const RunClock& clock, const RunRecorder& recorder, Run&& run) {
  const WallClockTime start = clock.clock.Now();
  const uint64_t startTicks = clock.ticks();
  Report report = run();
  if (report.ran) recorder.Record(ReportEntry(kind, start, (clock.ticks() - startTicks) / 1000, report));
  return report;
}

}  // namespace brv
