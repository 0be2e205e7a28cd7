/*
 * Writes, reads and words the one-line note of a running operation. The writer turns a kind and a
 * start time into a word, a tab and a fixed-width time. The parser takes such a line apart and
 * fills in what it recognises, and the busy text is built from a result of that type. All three go
 * through the same table of kinds, so the stored word and the shown word stay paired.
 */
#include "backup/operation_record.hpp"

#include "backup/backup_messages.hpp"

#include <cstdio>

#include "common/codepage.hpp"
#include "common/fill_in.hpp"

namespace brv::backup {

namespace {

struct KindWord {
  OperationKind kind;
  const char* name;
  const lang::Message& word;
};
// A kind needs an entry here to survive the round trip: without one it would be written as
// "backup" and read back as that.
constexpr KindWord kKinds[] = {
    {OperationKind::Backup, "backup", Msg(L"OP_KIND_BACKUP")},
    {OperationKind::Restore, "restore", Msg(L"OP_KIND_RESTORE")},
    {OperationKind::Check, "check", Msg(L"OP_KIND_CHECK")},
    {OperationKind::Recovery, "recovery", Msg(L"OP_KIND_RECOVERY")},
};

// Running past the end counts as a mismatch, so a text that is too short simply fails.
bool Digits(const std::string& text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

std::string OperationRecordLine(OperationKind kind, const WallClockTime& since) {
  const char* word = "backup";
  for (const KindWord& k : kKinds)
    if (k.kind == kind) word = k.name;
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", since.year, since.month, since.day, since.hour,
                since.minute, since.second);
  return std::string(word) + "\t" + time + "\r\n";
}

RunningOperation ParseOperationRecord(const std::string& bytes) {
  RunningOperation running;
  const size_t tab = bytes.find('\t');
  if (tab == std::string::npos) return running;
  const std::string word = bytes.substr(0, tab);
  for (const KindWord& k : kKinds)
    if (word == k.name) running.kind = k.kind;
  // "YYYY-MM-DD hh:nn:ss" exactly, then the line's end.
  const std::string time = bytes.substr(tab + 1, 19);
  // The min keeps substr from throwing on a line cut short. In "backup\t2024-01-05 03:04:05\r\n"
  // the tab is at 6, the time takes 7 to 25, and the rest from 26 on is the line's end.
  const std::string rest = bytes.substr(std::min(bytes.size(), tab + 1 + 19));
  const bool shape = time.size() == 19 && Digits(time, 0, 4) && time[4] == '-' && Digits(time, 5, 2) &&
                     time[7] == '-' && Digits(time, 8, 2) && time[10] == ' ' && Digits(time, 11, 2) &&
                     time[13] == ':' && Digits(time, 14, 2) && time[16] == ':' && Digits(time, 17, 2);
  if (shape && (rest.empty() || rest == "\r\n" || rest == "\n")) running.since = Utf8ToWide(time);
  return running;
}

std::wstring OperationBusyText(const RunningOperation& running, const lang::Messages& messages) {
  // The full sentence needs both kind and time, so a half-readable record gives the general text.
  if (!running.kind || running.since.empty()) return messages.Text(Msg(L"OP_BUSY_UNKNOWN"));
  std::wstring kind;
  for (const KindWord& k : kKinds)
    if (k.kind == *running.kind) kind = messages.Text(k.word);
  return FillIn(messages.Text(Msg(L"OP_BUSY")), {kind, running.since});
}

}  // namespace brv::backup
