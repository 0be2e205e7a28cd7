#pragma once
// One line of the run history: when a backup or restore started, what kind of run it was, how
// it ended and why. Lines are UTF-8 with tab-separated fields, so they read well in an editor
// and in a spreadsheet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/wall_clock_time.hpp"

namespace brv::history {

// A retention line tells of one set that the retention rule removed after a backup.
enum class RunKind { Manual, Daily, CatchUp, Restore, Check, Retention };
// Incomplete: the set was written and tested, but a ticked source or the registry export is
// missing from it.
enum class RunOutcome { Completed, Failed, Cancelled, Skipped, Removed, Incomplete };

struct RunEntry {
  WallClockTime start;
  RunKind kind = RunKind::Manual;
  RunOutcome outcome = RunOutcome::Completed;
  std::wstring setFolder;  // the backup set written or restored; empty when there was none
  uint64_t durationSeconds = 0;
  uint64_t bytesRead = 0;
  uint64_t bytesWritten = 0;  // archive bytes written; for a removed set the bytes it freed
  std::wstring reason;        // in the user's language; empty for a plain success
  uint64_t bytesReused = 0;   // of bytesRead, compressed data taken over from the previous set

  friend bool operator==(const RunEntry&, const RunEntry&) = default;
};

// The names in the file: "manual", "daily", "catch-up", "restore", "check", "retention";
// "completed", "failed", "cancelled", "skipped", "removed", "incomplete".
std::string_view KindName(RunKind kind);
std::string_view OutcomeName(RunOutcome outcome);

// "2026-12-15T18:05:09": ISO 8601 local time, the same under every locale.
std::string FormatIsoTime(const WallClockTime& time);
std::optional<WallClockTime> ParseIsoTime(std::string_view text);

// A field as it can stand in a line: tabs become spaces and each line break " / ", so a
// message of several lines stays one field of one line.
std::wstring FlattenField(std::wstring_view text);

// The entry as one line, ending in "\n".
std::string FormatRunLine(const RunEntry& entry);
// A line back (with or without its line end); empty when it is not a well-formed entry.
std::optional<RunEntry> ParseRunLine(std::string_view line);

}  // namespace brv::history
