#pragma once
// The program's words for moments and ages, and the status lines built from them and from
// sizes and durations: the footer, the tray icon's tooltip and menu, the console's history. One place, so that
// every door says the same thing the same way in each language.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/quantity_words.hpp"
#include "common/wall_clock_time.hpp"
#include "history/run_entry.hpp"
#include "schedule/daily_time.hpp"

namespace brv {

// "heute 10:15", "gestern 10:15", "morgen 10:15", else "2026-12-15 10:15".
std::wstring MomentWords(const WallClockTime& moment, const WallClockTime& now, const StatusTexts& texts);
// "gerade eben", "vor 5 Min.", "vor 3 Std.", "vor 1 Tag", "vor 4 Tagen".
std::wstring AgeWords(const WallClockTime& moment, const WallClockTime& now, const StatusTexts& texts);
// The next moment after `now` at the daily time of day.
WallClockTime NextDailyMoment(const WallClockTime& now, const schedule::DailyTime& time);

// The words of a run's kind and outcome.
std::wstring KindWords(history::RunKind kind, const StatusTexts& texts);
std::wstring OutcomeWords(history::RunOutcome outcome, const StatusTexts& texts);
// A backup of any door: by hand, daily or made up for.
bool IsBackupRun(history::RunKind kind);

// "Letztes Backup: heute 10:15" or "Letztes Backup: noch keines"; `lastGood` is the last
// completed backup.
std::wstring LastBackupLine(const std::optional<history::RunEntry>& lastGood, const WallClockTime& now,
                            const StatusTexts& texts);
// "Nächstes tägliches Backup: morgen 10:00".
std::wstring NextRunLine(const WallClockTime& next, const WallClockTime& now, const StatusTexts& texts);
// The footer: the last backup with its age and outcome, and the last good one when that one
// did not succeed. Empty when there was no backup yet.
std::wstring FooterLine(const std::optional<history::RunEntry>& lastBackup,
                        const std::optional<history::RunEntry>& lastGood, const WallClockTime& now,
                        const StatusTexts& texts);
// One history entry for the console: moment, kind, outcome, size, duration, set folder and
// reason, in columns that read as a sentence.
std::wstring HistoryLine(const history::RunEntry& entry, const StatusTexts& texts);

}  // namespace brv
