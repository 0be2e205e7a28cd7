// The record of what runs: written and read back, a damaged one never names a wrong operation,
// and the refusal's text names what runs and since when.
#include "backup/operation_record.hpp"

#include <gtest/gtest.h>

#include "backup_fakes.hpp"

namespace brv::backup {
namespace {

// Pins the one-line record of a running operation, from writing through parsing to the sentence
// shown on refusal. OperationRecordLine joins kind and start with a tab, and ParseOperationRecord
// takes them apart again. What it cannot read stays unset, and OperationBusyText then falls back
// to a general text.
TEST(OperationRecord, EachKindReadsBackWithItsStart) {
  const WallClockTime since{2027, 1, 5, 2, 40, 11};
  for (OperationKind kind : {OperationKind::Backup, OperationKind::Restore, OperationKind::Check,
                             OperationKind::Recovery}) {
    const RunningOperation read = ParseOperationRecord(OperationRecordLine(kind, since));
    EXPECT_EQ(kind, read.kind);
    EXPECT_EQ(L"2027-01-05 02:40:11", read.since);
  }
  EXPECT_EQ("restore\t2027-01-05 02:40:11\r\n", OperationRecordLine(OperationKind::Restore, since));
}

// Kind and start are judged separately, so one can be lost while the other survives.
TEST(OperationRecord, WhatDoesNotReadAsARecordIsLeftUnknown) {
  struct Case {
    std::string bytes;
    bool kindKnown;
    std::wstring since;
  };
  // The kind counts only in lower case and with its tab: "backup" alone is unknown, "backup\t" is
  // known. The start must fill the 19-character pattern exactly, so a missing seconds part,
  // trailing words or a T in the middle empties it. The line end may be CRLF, LF or absent.
  const Case cases[] = {
      {"", false, L""},
      {"backup", false, L""},
      {"backup\t", true, L""},
      {"format\t2027-01-05 02:40:11\r\n", false, L"2027-01-05 02:40:11"},
      {"check\t2027-01-05 02:40\r\n", true, L""},
      {"check\t2027-01-05 02:40:11 and more\r\n", true, L""},
      {"check\t2027-01-05T02:40:11\r\n", true, L""},
      {"check\t2027-01-05 02:40:11\n", true, L"2027-01-05 02:40:11"},
      {"Backup\t2027-01-05 02:40:11", false, L"2027-01-05 02:40:11"},
  };
  for (const Case& c : cases) {
    const RunningOperation read = ParseOperationRecord(c.bytes);
    EXPECT_EQ(c.kindKnown, read.kind.has_value()) << c.bytes;
    EXPECT_EQ(c.since, read.since) << c.bytes;
  }
}

TEST(OperationRecord, TheRefusalNamesWhatRunsAndSinceWhen) {
  const test::LookupOnly builtIn([](const std::wstring&, const std::wstring& text) { return text; });
  EXPECT_EQ(L"Brimvault f\u00fchrt schon einen Vorgang aus: eine Wiederherstellung, seit 2027-01-05 02:40:11. Bitte "
            L"dessen Ende abwarten und dann wiederholen.",
            OperationBusyText({OperationKind::Restore, L"2027-01-05 02:40:11"}, builtIn));
  // Stands in for a translated text file: it marks each id it is asked for, which shows that the
  // kind's name is looked up too before it replaces %1.
  const test::LookupOnly file([](const std::wstring& id, const std::wstring&) {
    return id == L"OP_BUSY" ? std::wstring(L"busy: %1 since %2") : L"<" + id + L">";
  });
  EXPECT_EQ(L"busy: <OP_KIND_CHECK> since 2027-01-05 02:40:11",
            OperationBusyText({OperationKind::Check, L"2027-01-05 02:40:11"}, file));
  // Without a readable record the refusal still says that something runs.
  EXPECT_EQ(L"<OP_BUSY_UNKNOWN>", OperationBusyText({std::nullopt, L"2027-01-05 02:40:11"}, file));
  // A known kind without a start is not enough; both parts are needed for the detailed sentence.
  EXPECT_EQ(L"<OP_BUSY_UNKNOWN>", OperationBusyText({OperationKind::Backup, L""}, file));
}

}  // namespace
}  // namespace brv::backup
