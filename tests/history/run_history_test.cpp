// The run history: its line format, appending without rewriting, trimming past the limit, and
// a history file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history/run_history.hpp"
#include "support/scratch_folder.hpp"
#ifdef _WIN32
#include "history/win/windows_history_file.hpp"
using PlatformHistoryFiles = brv::history::WindowsHistoryFiles;
#else
#include "history/posix_history_file.hpp"
using PlatformHistoryFiles = brv::history::PosixHistoryFiles;
#endif

namespace brv::history {
namespace {

namespace fs = std::filesystem;

// Callers vary four values; the rest is fixed so that expected lines can be written out by hand.
// The one-digit parts 3, 7, 2, 5, 9 must come out zero-padded, as 2026-03-07T02:05:09. The reused
// bytes keep their default, which gives a line of eight fields.
RunEntry Entry(RunKind kind, RunOutcome outcome, std::wstring folder, std::wstring reason) {
  RunEntry e;
  e.start = {2026, 3, 7, 2, 5, 9};
  e.kind = kind;
  e.outcome = outcome;
  e.setFolder = std::move(folder);
  e.durationSeconds = 42;
  e.bytesRead = 5000000000ull;  // past 32 bits
  e.bytesWritten = 1234;
  e.reason = std::move(reason);
  return e;
}

struct LineCase {
  RunEntry entry;
  std::string line;
};

TEST(RunLine, FieldsInOrderTabSeparatedUtf8) {
  const LineCase cases[] = {
      {Entry(RunKind::Manual, RunOutcome::Completed, L"D:\\Backup\\07_03_2026#02_05_09\\", L""),
       "2026-03-07T02:05:09\tmanual\tcompleted\tD:\\Backup\\07_03_2026#02_05_09\\\t42\t5000000000\t1234\t\n"},
      {Entry(RunKind::Daily, RunOutcome::Failed, L"", L"Exception: Datentr\u00e4ger voll"),
       "2026-03-07T02:05:09\tdaily\tfailed\t\t42\t5000000000\t1234\tException: Datentr\xc3\xa4ger voll\n"},
      {Entry(RunKind::CatchUp, RunOutcome::Skipped, L"", L"no\tfolder"),
       "2026-03-07T02:05:09\tcatch-up\tskipped\t\t42\t5000000000\t1234\tno folder\n"},
      // A message of several lines stays one field; empty lines and a final break leave no trace.
      {Entry(RunKind::Restore, RunOutcome::Cancelled, L"C:\\a\tb", L"first\r\n\r\nsecond\nthird\r\n"),
       "2026-03-07T02:05:09\trestore\tcancelled\tC:\\a b\t42\t5000000000\t1234\tfirst / second / third\n"},
      {Entry(RunKind::Check, RunOutcome::Failed, L"E:\\S\\", L"TB_Prog.zip: damaged"),
       "2026-03-07T02:05:09\tcheck\tfailed\tE:\\S\\\t42\t5000000000\t1234\tTB_Prog.zip: damaged\n"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(c.line, FormatRunLine(c.entry));
    const std::optional<RunEntry> back = ParseRunLine(c.line);
    ASSERT_TRUE(back) << c.line;
    // Writing flattens tabs and line breaks inside a field, so parsing cannot give the original
    // back: a folder with a tab between a and b returns with a blank there. The parsed entry is
    // therefore compared with a flattened copy.
    RunEntry flat = c.entry;
    flat.setFolder = FlattenField(flat.setFolder);
    flat.reason = FlattenField(flat.reason);
    EXPECT_EQ(flat, *back) << c.line;
  }
}

TEST(RunLine, ReusedBytesFollowTheReasonOnlyWhenThereAreAny) {
  RunEntry e = Entry(RunKind::Daily, RunOutcome::Completed, L"D:\\B\\s", L"");
  e.bytesReused = 4900000000ull;
  // The two tabs after 1234 enclose the empty reason, which keeps its place so that the reused
  // count stands ninth.
  const std::string line = "2026-03-07T02:05:09\tdaily\tcompleted\tD:\\B\\s\t42\t5000000000\t1234\t\t4900000000\n";
  EXPECT_EQ(line, FormatRunLine(e));
  EXPECT_EQ(e, ParseRunLine(line));
  // More reused than read is no line this program writes.
  EXPECT_FALSE(ParseRunLine("2026-03-07T02:05:09\tdaily\tcompleted\t\t42\t10\t1234\t\t11\n"));
  EXPECT_FALSE(ParseRunLine("2026-03-07T02:05:09\tdaily\tcompleted\t\t42\t10\t1234\t\tmany\n"));
}

TEST(RunLine, MalformedLinesAreRejected) {
  // Eight fields, the last one an empty reason. The closing tab is needed: the case below without
  // it counts as a field short.
  const std::string good = "2026-03-07T02:05:09\tmanual\tcompleted\t\t1\t2\t3\t";
  ASSERT_TRUE(ParseRunLine(good));
  ASSERT_TRUE(ParseRunLine(good + "\r\n"));
  // Apart from the empty one, each line departs from the good line in one place, so its rejection
  // can be put down to that change. One tab more makes an empty ninth field, refused although a
  // filled one may hold the reused bytes.
  const std::string bad[] = {
      "",
      "2026-03-07 02:05:09\tmanual\tcompleted\t\t1\t2\t3\t",   // not the ISO form
      "2026-13-07T02:05:09\tmanual\tcompleted\t\t1\t2\t3\t",   // no such month
      "2026-03-07T02:05:09\tweekly\tcompleted\t\t1\t2\t3\t",   // unknown kind
      "2026-03-07T02:05:09\tmanual\tdone\t\t1\t2\t3\t",        // unknown outcome
      "2026-03-07T02:05:09\tmanual\tcompleted\t\t-1\t2\t3\t",  // negative duration
      "2026-03-07T02:05:09\tmanual\tcompleted\t\t1\t2x\t3\t",  // not a count
      "2026-03-07T02:05:09\tmanual\tcompleted\t\t1\t2\t3",     // a field short
      "2026-03-07T02:05:09\tmanual\tcompleted\t\t1\t2\t3\t\t", // a field too many
      "2026-03-07T02:05:09\tmanual\tcompleted\t\t1\t2\t3\t\xff\xfe",  // not UTF-8
  };
  for (const std::string& line : bad) EXPECT_FALSE(ParseRunLine(line)) << line;
}

// Gives each test its own history over a file that does not exist yet. The order of the members
// matters: file_ is built from folder_, and history_ from files_ and file_, so none may move ahead
// of what it uses.
class HistoryFileTest : public ::testing::Test {
 protected:
  test::ScratchFolder folder_{"history"};
  PlatformHistoryFiles files_;
  fs::path file_ = folder_.File("brv_history.txt");
  RunHistory history_{files_, file_.wstring()};
};

TEST_F(HistoryFileTest, AppendAddsLinesAndLeavesEarlierContentAsItWas) {
  EXPECT_FALSE(history_.Last());
  // What is there already, even a line of another form, is kept byte for byte.
  const std::string before = "written by hand\r\n";
  test::Put(file_, before);
  const RunEntry first = Entry(RunKind::Manual, RunOutcome::Completed, L"D:\\B\\", L"");
  const RunEntry second = Entry(RunKind::Daily, RunOutcome::Failed, L"", L"Festplatte voll");
  ASSERT_TRUE(history_.Append(first));
  ASSERT_TRUE(history_.Append(second));
  EXPECT_EQ(before + FormatRunLine(first) + FormatRunLine(second), test::Get(file_));
  ASSERT_TRUE(history_.Last());
  EXPECT_EQ(second, *history_.Last());
}

TEST_F(HistoryFileTest, TheLatestMatchingEntryIsFoundPastLaterOnes) {
  const RunEntry completed = Entry(RunKind::Manual, RunOutcome::Completed, L"D:\\B\\", L"");
  ASSERT_TRUE(history_.Append(completed));
  ASSERT_TRUE(history_.Append(Entry(RunKind::Daily, RunOutcome::Skipped, L"", L"kein Ordner")));
  ASSERT_TRUE(history_.Append(Entry(RunKind::Restore, RunOutcome::Completed, L"D:\\B\\", L"")));
  // Rules out both later entries, the daily one by its outcome and the restore by its kind, so the
  // search has to go back past them to the first line.
  const auto wanted = [](const RunEntry& e) { return e.outcome == RunOutcome::Completed && e.kind != RunKind::Restore; };
  ASSERT_TRUE(history_.LastMatching(wanted));
  EXPECT_EQ(completed, *history_.LastMatching(wanted));
  EXPECT_FALSE(history_.LastMatching([](const RunEntry& e) { return e.kind == RunKind::CatchUp; }));
}

TEST_F(HistoryFileTest, AppendCreatesAMissingFile) {
  const RunEntry entry = Entry(RunKind::Restore, RunOutcome::Completed, L"E:\\S\\", L"");
  ASSERT_TRUE(history_.Append(entry));
  EXPECT_EQ(FormatRunLine(entry), test::Get(file_));
}

TEST_F(HistoryFileTest, PastOneMebibyteTheOlderHalfGoesInOneRewrite) {
  // Numbered lines of different lengths fill the file up to just below the limit.
  std::string content;
  int count = 0;
  while (true) {
    // Reasons of 0 to 49 letters in turn keep the line lengths uneven, and the running number in
    // bytesWritten makes each line unique, so a tail cut at the wrong spot cannot pass for the
    // right one.
    RunEntry e = Entry(RunKind::Daily, RunOutcome::Completed, L"", std::wstring(count % 50, L'x'));
    e.bytesWritten = static_cast<uint64_t>(count);
    const std::string line = FormatRunLine(e);
    // Stops before the line that would pass the limit, so the room left is smaller than one such
    // line, at most 107 bytes with a five-digit number.
    if (content.size() + line.size() > kHistoryLimit) break;
    content += line;
    ++count;
  }
  test::Put(file_, content);
  // Up to the limit nothing is dropped.
  ASSERT_LE(fs::file_size(file_), kHistoryLimit);

  // The 400-letter reason alone is longer than the room left, so this append must cross the limit.
  RunEntry newest = Entry(RunKind::Manual, RunOutcome::Cancelled, L"", std::wstring(400, L'y'));
  ASSERT_TRUE(history_.Append(newest));
  const std::string after = test::Get(file_);
  const std::string full = content + FormatRunLine(newest);
  ASSERT_GT(full.size(), kHistoryLimit);
  // The newer half is kept whole: it is the tail of what was there, starting at a line.
  EXPECT_EQ(full.substr(full.size() - after.size()), after);
  // The cut moves on from the middle to the next line start, so less than one line is lost beyond
  // the half; 200 bytes cover the longest filler line.
  EXPECT_GE(after.size(), full.size() / 2 - 200);
  EXPECT_LE(after.size(), full.size() / 2);
  EXPECT_EQ('\n', full[full.size() - after.size() - 1]);
  EXPECT_TRUE(ParseRunLine(after.substr(0, after.find('\n') + 1)));
  EXPECT_EQ(newest, *history_.Last());
  // No temporary file is left beside it.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()));
}

TEST_F(HistoryFileTest, AnUnwritableFileFailsTheAppendQuietly) {
  // A read-only file, and a folder standing at the file's name.
  const std::string kept = FormatRunLine(Entry(RunKind::Manual, RunOutcome::Completed, L"", L""));
  test::Put(file_, kept);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const RunEntry entry = Entry(RunKind::Daily, RunOutcome::Failed, L"", L"x");
  // Starts as true, so the first false below can only be the value Append returned.
  bool appended = true;
  EXPECT_NO_THROW(appended = history_.Append(entry));
  EXPECT_FALSE(appended);
  // Adding keeps the read permissions; the default mode would replace them and leave the owner
  // with write alone, and the file is read back next.
  fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(kept, test::Get(file_));

  const fs::path folderInTheWay = folder_.File("in-the-way");
  fs::create_directories(folderInTheWay);
  RunHistory blocked(files_, folderInTheWay.wstring());
  EXPECT_NO_THROW(appended = blocked.Append(entry));
  EXPECT_FALSE(appended);
  EXPECT_FALSE(blocked.Last());
}

TEST(NewerHalf, StartsAtTheFirstLineAfterTheMiddle) {
  // Of 12 bytes the middle, 6, lies in the second line, so the result starts with the third, at 8.
  EXPECT_EQ("ccc\n", NewerHalf("aaa\nbbb\nccc\n"));
  // Of 18 bytes the middle, 9, lies in the long second line, so the result starts at 15 and keeps
  // only 3 bytes, far less than half.
  EXPECT_EQ("dd\n", NewerHalf("a\nbbbbbbbbbbbb\ndd\n"));
  // With no line end after the middle there is no line to start at, and nothing is kept.
  EXPECT_EQ("", NewerHalf("one long line without end"));
}

}  // namespace
}  // namespace brv::history
