#pragma once
// The small record beside the settings file that says which operation a copy of the program
// runs and since when, so that another copy refused meanwhile can say so; and that saying.
#include <functional>
#include <string>

#include "backup/backup_ports.hpp"
#include "backup/operation_guard.hpp"
#include "common/wall_clock_time.hpp"

namespace brv::backup {

inline constexpr wchar_t kOperationRecordFile[] = L"brv_operation.dat";

// One line, UTF-8: the kind's word, a tab, the start as "YYYY-MM-DD hh:nn:ss".
std::string OperationRecordLine(OperationKind kind, const WallClockTime& since);
// What such a line says; a kind or time that does not read as one is left unknown, so a
// damaged record never names a wrong operation.
RunningOperation ParseOperationRecord(const std::string& bytes);

// "A backup has been running since …: wait for its end, then try again."
// `text` looks up a message by its id, with the built-in German text for a file without it.
std::wstring OperationBusyText(const RunningOperation& running, const lang::Messages& messages);

}  // namespace brv::backup
