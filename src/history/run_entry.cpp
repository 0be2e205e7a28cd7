/*
 * Writes a run entry as one tab-separated line and reads such a line back. FormatRunLine flattens
 * the free texts first, so that no tab or line break inside them can shift the fields that
 * ParseRunLine later picks by position. Reading is strict: one bad field rejects the whole line,
 * and no half-filled entry comes out.
 */
#include "history/run_entry.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "common/codepage.hpp"

namespace brv::history {

namespace {

// A name's position is the value of its enumerator, in both directions: RunKind::CatchUp is 2 and
// so is the index of "catch-up". Names and enumerators must be kept in the same order, here and in
// kOutcomeNames, or existing lines change their meaning.
constexpr std::array<std::string_view, 6> kKindNames = {"manual", "daily",    "catch-up",
                                                       "restore", "check", "retention"};
constexpr std::array<std::string_view, 6> kOutcomeNames = {"completed", "failed", "cancelled",
                                                          "skipped",   "removed", "incomplete"};
constexpr size_t kFieldCount = 9;
// Lines without reused bytes end after the reason.
constexpr size_t kOlderFieldCount = 8;

template <typename Enum, size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

// from_chars takes no sign or leading blank for an unsigned value and reports overflow as an
// error. It stops quietly at the first other character, so the end is compared too: "12x" is
// refused, not read as 12.
std::optional<uint64_t> ParseCount(std::string_view text) {
  uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> ParseDigits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The fields are views into `line`, which must outlive them. Empty fields count, so n tabs always
// give n + 1 fields and an empty folder or reason keeps its place.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', from)) {
    fields.push_back(line.substr(from, tab - from));
    from = tab + 1;
  }
  fields.push_back(line.substr(from));
  return fields;
}

}  // namespace

std::string_view KindName(RunKind kind) { return kKindNames[static_cast<size_t>(kind)]; }
std::string_view OutcomeName(RunOutcome outcome) { return kOutcomeNames[static_cast<size_t>(outcome)]; }

std::string FormatIsoTime(const WallClockTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::optional<WallClockTime> ParseIsoTime(std::string_view text) {
  // The length and separators are checked first, so the fixed offsets below are all inside the
  // text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const auto year = ParseDigits(text, 0, 4), month = ParseDigits(text, 5, 2), day = ParseDigits(text, 8, 2);
  const auto hour = ParseDigits(text, 11, 2), minute = ParseDigits(text, 14, 2), second = ParseDigits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // Each field has its own range only; the length of the month is not considered.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  return WallClockTime{*year, *month, *day, *hour, *minute, *second};
}

// A break is written only after some text, and one left at the end is cut off again:
// "a\r\n\r\nb\n" becomes "a / b / " and then "a / b".
std::wstring FlattenField(std::wstring_view text) {
  std::wstring flat;
  flat.reserve(text.size());
  bool inBreak = false;
  for (wchar_t c : text) {
    if (c == L'\r' || c == L'\n') {
      // "\r\n", "\n" and runs of empty lines all count as one break.
      if (!inBreak && !flat.empty()) flat += L" / ";
      inBreak = true;
      continue;
    }
    inBreak = false;
    flat += c == L'\t' ? L' ' : c;
  }
  while (flat.size() >= 3 && flat.ends_with(L" / ")) flat.resize(flat.size() - 3);
  return flat;
}

// The order of the fields is the file format: ParseRunLine reads them by index, so a new field can
// only go at the end, with its own field count there.
std::string FormatRunLine(const RunEntry& e) {
  std::string line = FormatIsoTime(e.start);
  line += '\t';
  line += KindName(e.kind);
  line += '\t';
  line += OutcomeName(e.outcome);
  line += '\t' + WideToUtf8(FlattenField(e.setFolder));
  line += '\t' + std::to_string(e.durationSeconds);
  line += '\t' + std::to_string(e.bytesRead);
  line += '\t' + std::to_string(e.bytesWritten);
  line += '\t' + WideToUtf8(FlattenField(e.reason));
  // Only a run that took data over from the previous set says how much: other lines keep the
  // form that earlier versions write and read.
  if (e.bytesReused > 0) line += '\t' + std::to_string(e.bytesReused);
  line += '\n';
  return line;
}

std::optional<RunEntry> ParseRunLine(std::string_view line) {
  // The "\n" must go first, since in a line ending in "\r\n" the "\r" is last only after that.
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::vector<std::string_view> fields = SplitTabs(line);
  if (fields.size() != kFieldCount && fields.size() != kOlderFieldCount) return std::nullopt;
  RunEntry entry;
  const auto start = ParseIsoTime(fields[0]);
  const auto kind = FromName<RunKind>(kKindNames, fields[1]);
  const auto outcome = FromName<RunOutcome>(kOutcomeNames, fields[2]);
  const auto duration = ParseCount(fields[4]), read = ParseCount(fields[5]), written = ParseCount(fields[6]);
  bool folderValid = false, reasonValid = false;
  entry.setFolder = Utf8ToWide(fields[3], &folderValid);
  entry.reason = Utf8ToWide(fields[7], &reasonValid);
  // A line of eight fields counts as nothing reused, which matches FormatRunLine leaving out a
  // zero.
  const auto reused = fields.size() == kFieldCount ? ParseCount(fields[8]) : std::optional<uint64_t>(0);
  if (!start || !kind || !outcome || !duration || !read || !written || !reused || !folderValid || !reasonValid ||
      *reused > *read)
    return std::nullopt;
  entry.start = *start;
  entry.kind = *kind;
  entry.outcome = *outcome;
  entry.durationSeconds = *duration;
  entry.bytesRead = *read;
  entry.bytesWritten = *written;
  entry.bytesReused = *reused;
  return entry;
}

}  // namespace brv::history
