// Adding, extracting and testing whole trees: rollback, cancel, failures, hostile names.
#include <gtest/gtest.h>

#include <functional>

#include "common/codepage.hpp"
#include "test_support.hpp"

namespace brv::zip::test {
namespace {

// Runs whole operations on small trees and checks both what is left on disk and what the caller
// was told. A test that drives the archiver itself sets FileName, opens, sets BaseDir, adds or
// extracts, and closes. Trouble with a single entry goes to OnProcessFileFailure, whose action
// chooses between retry, ignore and abort, while an error of the whole operation arrives as an
// EZipException. An add to a new archive that is cancelled or aborted must leave 22 bytes, the
// size of a bare Zip end record.
fs::path MakeSampleTree(const ScratchDir& dir) {
  fs::path src = dir / "src";
  WriteFile(src / "a.txt", "alpha");
  // The length is 1500004 bytes: two full blocks of 524288 and a last one of 451428.
  WriteFile(src / "big.bin", std::string(1500000, 'b') + "tail");  // three 512 KiB blocks
  WriteFile(src / "sub/b.txt", "beta");
  WriteFile(src / "sub/empty.txt", "");
  // Nothing lies inside these folders, so they come back only if folders get entries of their own.
  fs::create_directories(src / "sub/emptydir");
  fs::create_directories(src / "emptytop");
  return src;
}

TEST(ZipOperations, TreeRoundTripsWithEmptyFolders) {
  ScratchDir dir;
  fs::path src = MakeSampleTree(dir);
  ASSERT_TRUE(AddTree(dir / "r.zip", src).empty());
  EXPECT_TRUE(TestArchive(dir / "r.zip").empty());
  ASSERT_TRUE(ExtractTree(dir / "r.zip", dir / "out").empty());
  EXPECT_EQ(TreeOf(src), TreeOf(dir / "out"));
}

TEST(ZipOperations, TheArchiveNeverAddsItself) {
  ScratchDir dir;
  fs::path src = MakeSampleTree(dir);
  // The archive lies inside the tree it packs, so the search for files can come across it while it
  // is being written.
  ASSERT_TRUE(AddTree(src / "self.zip", src).empty());
  auto names = ListNames(src / "self.zip");
  EXPECT_EQ(std::count(names.begin(), names.end(), L"self.zip"), 0);
  // Four files plus the folders sub, sub/emptydir and emptytop make seven.
  EXPECT_EQ(names.size(), 7u);
}

TEST(ZipOperations, ReadOnlyTargetIsReplaced) {
  ScratchDir dir;
  WriteFile(dir / "src/r.txt", "new content");
  AddTree(dir / "r.zip", dir / "src");
  WriteFile(dir / "out/r.txt", "old");
  // Write permission is taken from everyone, so the old file cannot simply be opened and
  // overwritten by an ordinary user.
  fs::permissions(dir / "out/r.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(ExtractTree(dir / "r.zip", dir / "out").empty());
  EXPECT_EQ(ReadFile(dir / "out/r.txt"), "new content");
}

TEST(ZipOperations, AddingToAnExistingArchiveKeepsItsEntries) {
  ScratchDir dir;
  WriteFile(dir / "one/a.txt", "first");
  AddTree(dir / "x.zip", dir / "one");
  WriteFile(dir / "two/b.txt", "second");
  // Stored names are relative to BaseDir, so this file gets the name a.txt that the archive
  // already holds and replaces that entry, while b.txt is new.
  WriteFile(dir / "two/a.txt", "replaced");
  ProgramArchiver a;
  a.FileName = W(dir / "x.zip");
  a.OpenArchive();
  a.BaseDir = W(dir / "two");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  EXPECT_TRUE(TestArchive(dir / "x.zip").empty());
  ASSERT_TRUE(ExtractTree(dir / "x.zip", dir / "out").empty());
  EXPECT_EQ(ReadFile(dir / "out/a.txt"), "replaced");
  EXPECT_EQ(ReadFile(dir / "out/b.txt"), "second");
}

// Replacing the first entry parks the ones behind it and copies them back; a failure puts
// the archive back as it was.
TEST(ZipOperations, ReplacingAnEarlyEntryKeepsTheLaterOnes) {
  // Both passes do the same replacement; in the second the source file disappears just before it
  // is read.
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    ScratchDir dir;
    for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"}) WriteFile(dir / ("one/" + std::string(n)), n);
    AddTree(dir / "x.zip", dir / "one");
    const std::string before = ReadFile(dir / "x.zip");
    // The order of entries follows the file system's listing, so the archive is asked which one is
    // first. Only then are there three entries behind the one replaced.
    std::wstring first = ListNames(dir / "x.zip")[0];
    WriteFile(dir.path() / "two" / P(first), "replaced");
    ProgramArchiver a;
    a.CompressionThreads = 1;  // so that the file is first read at its turn, after it is gone
    a.OnProcessFileFailure = [](TZipArchiver*, const std::wstring&, TZipProcessOperation op, int, int,
                                const std::wstring&, TZipAction& action) {
      // The name is already in the archive, so the operation is reported as an update and not as
      // an add.
      EXPECT_EQ(op, TZipProcessOperation::poUpdate);
      action = TZipAction::fxaAbort;
    };
    a.OnFileProgress = [&](TZipArchiver*, const std::wstring&, double, TZipProcessOperation, TZipProgressPhase phase,
                           bool&) {
      // The start event comes before the file is opened, so removing the file here makes that
      // opening fail.
      if (fail && phase == TZipProgressPhase::ppStart) fs::remove(dir.path() / "two" / P(first));
    };
    a.FileName = W(dir / "x.zip");
    a.OpenArchive();
    a.BaseDir = W(dir / "two");
    // The exact name serves as the mask, so just this one file is added.
    a.AddFiles(first, kDefaultSearchAttr, L"");
    a.CloseArchive();
    if (fail) {
      // The whole file is compared byte for byte, which also catches a changed directory or
      // leftover bytes at the end.
      EXPECT_EQ(ReadFile(dir / "x.zip"), before);
      continue;
    }
    EXPECT_TRUE(TestArchive(dir / "x.zip").empty());
    ASSERT_TRUE(ExtractTree(dir / "x.zip", dir / "out").empty());
    EXPECT_EQ(ReadFile(dir.path() / "out" / P(first)), "replaced");
    // The replaced file and the three that were behind it; the tree has no folders.
    EXPECT_EQ(TreeOf(dir / "out").size(), 4u);
  }
}

// Cancelling in any progress event of an add leaves the empty archive and raises nothing.
TEST(ZipOperations, CancelInAnyAddEventLeavesTheEmptyArchive) {
  // The flag picks between the overall event and the file event, and the phase says at which of
  // them to cancel.
  struct Row { bool overall; TZipProgressPhase phase; };
  const Row rows[] = {{true, TZipProgressPhase::ppStart},  {true, TZipProgressPhase::ppProcess},
                      {true, TZipProgressPhase::ppEnd},    {false, TZipProgressPhase::ppStart},
                      {false, TZipProgressPhase::ppProcess}, {false, TZipProgressPhase::ppEnd}};
  ScratchDir dir;
  fs::path src = MakeSampleTree(dir);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.overall) + "/" + std::to_string(int(row.phase)));
    ProgramArchiver a;
    int seen = 0;
    a.OnOverallProgress = [&](TZipArchiver*, double, TZipProcessOperation, TZipProgressPhase phase, bool& cancel) {
      // The overall start and end come once per operation, so there the target is 2 - 1 = 1. For
      // ppProcess it is 2 - 0 = 2, which cancels when work is already under way. Waiting for a
      // second start would never cancel.
      if (row.overall && phase == row.phase && ++seen == 2 - (phase != TZipProgressPhase::ppProcess)) cancel = true;
    };
    a.OnFileProgress = [&](TZipArchiver*, const std::wstring&, double, TZipProcessOperation, TZipProgressPhase phase,
                           bool& cancel) {
      // The second matching event is used, so for start and end one file has already passed that
      // phase and has to be undone as well.
      if (!row.overall && phase == row.phase && ++seen == 2) cancel = true;
    };
    a.FileName = W(dir / "c.zip");
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(src);
    // A cancel is an ordinary way to end AddFiles, and the archive can still be closed afterwards.
    EXPECT_NO_THROW(a.AddFiles(L"*.*", kDefaultSearchAttr, L""));
    a.CloseArchive();
    // Without this check a row whose event never came would not be told apart from one that
    // cancelled.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(fs::file_size(dir / "c.zip"), 22u);
  }
}

// Records every event of one operation, in order.
struct EventLog {
  std::vector<std::string> lines;
  // The handlers keep a pointer to this log, so it must stay where it is for as long as the
  // archiver can raise events.
  void Attach(TZipArchiver& a) {
    a.OnOverallProgress = [this](TZipArchiver*, double p, TZipProcessOperation, TZipProgressPhase ph, bool&) {
      // The phase is written as its number, 0 for start, 1 for process and 2 for end, and the
      // percentage loses its fraction: 43.69 becomes 43.
      lines.push_back("overall " + std::to_string(int(ph)) + " " + std::to_string(int(p)));
    };
    a.OnFileProgress = [this](TZipArchiver*, const std::wstring& name, double p, TZipProcessOperation,
                              TZipProgressPhase ph, bool&) {
      lines.push_back("file " + WideToUtf8(name) + " " + std::to_string(int(ph)) + " " + std::to_string(int(p)));
    };
  }
};

TEST(ZipOperations, ProgressWhileAddingFollowsBytes) {
  ScratchDir dir;
  WriteFile(dir / "src/big.bin", std::string(1200000, 'q'));  // blocks at 0, 524288, 1048576
  ProgramArchiver a;
  EventLog log;
  log.Attach(a);
  a.FileName = W(dir / "p.zip");
  a.OpenArchive(kModeCreate);
  a.BaseDir = W(dir / "src");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  // While adding, events carry the full path of the source file; while extracting, they carry the
  // name stored in the archive.
  std::string name = WideToUtf8(W(dir / "src/big.bin"));
#ifdef _WIN32
  std::replace(name.begin(), name.end(), '/', '\\');
#endif
  // Each ppProcess pair reports the bytes done before its block: 0, then 524288 of 1200000 or 43
  // percent, then 1048576 or 87 percent. The file's event comes before the overall one, except at
  // the very start.
  std::vector<std::string> expected = {
      "overall 0 0",       "file " + name + " 0 0", "file " + name + " 1 0",  "overall 1 0",
      "file " + name + " 1 43", "overall 1 43",     "file " + name + " 1 87", "overall 1 87",
      "file " + name + " 2 100", "overall 2 100"};
  EXPECT_EQ(log.lines, expected);
}

TEST(ZipOperations, ProgressWhileExtractingFollowsEntries) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "abcd");
  WriteFile(dir / "src/e.txt", "");
  AddTree(dir / "p.zip", dir / "src");
  ProgramArchiver a;
  EventLog log;
  log.Attach(a);
  a.FileName = W(dir / "p.zip");
  a.OpenArchive();
  a.BaseDir = W(dir / "out");
  a.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
  // Listing order is the file system's; put the two entries' events in a known order.
  auto names = ListNames(dir / "p.zip");
  // Overall progress counts finished entries here, not bytes. If the empty e.txt goes first, one
  // of two entries is done when a.txt begins, hence 50; by bytes it would still be 0.
  bool aFirst = names[0] == L"a.txt";
  // One inflate call, reported before it runs.
  std::vector<std::string> aEvents = {"file a.txt 0 0", "file a.txt 1 0", "overall 1 " + std::string(aFirst ? "0" : "50"),
                                      "file a.txt 2 100"};
  std::vector<std::string> eEvents = {"file e.txt 0 0", "file e.txt 2 100"};  // no ppProcess for size 0
  std::vector<std::string> expected = {"overall 0 0"};
  // Pointers to the two lists are put in archive order, and their events are then joined between
  // the overall start and end.
  for (auto* part : aFirst ? std::vector{&aEvents, &eEvents} : std::vector{&eEvents, &aEvents})
    expected.insert(expected.end(), part->begin(), part->end());
  expected.push_back("overall 2 100");
  EXPECT_EQ(log.lines, expected);
}

// A file removed after it was listed fails as error 33; the handler's answer decides.
TEST(ZipOperations, RetryIgnoreAndAbortOfAFailingSource) {
  // The field kept says whether gone.txt ends up in the archive, and emptyArchive says that the
  // whole add is rolled back.
  struct Row { TZipAction answer; bool kept; bool emptyArchive; };
  const Row rows[] = {{TZipAction::fxaRetry, true, false},
                      {TZipAction::fxaIgnore, false, false},
                      {TZipAction::fxaAbort, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.answer));
    ScratchDir dir;
    WriteFile(dir / "src/keep.txt", "keep");
    WriteFile(dir / "src/gone.txt", "gone");
    ProgramArchiver a;
    a.CompressionThreads = 1;  // so that the file is first read at its turn, after it is gone
    int failures = 0;
    a.OnFileProgress = [&](TZipArchiver*, const std::wstring& name, double, TZipProcessOperation,
                           TZipProgressPhase phase, bool&) {
      // The test on failures removes the file only before the first failure, so a start event
      // raised again by a retry cannot delete the restored file.
      if (phase == TZipProgressPhase::ppStart && name.find(L"gone.txt") != std::wstring::npos && failures == 0)
        fs::remove(dir / "src/gone.txt");
    };
    a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring& name, TZipProcessOperation op, int native,
                                 int code, const std::wstring& message, TZipAction& action) {
      EXPECT_EQ(action, TZipAction::fxaIgnore);  // the preset answer
      EXPECT_EQ(op, TZipProcessOperation::poAdd);
      EXPECT_EQ(native, 33);
      EXPECT_EQ(code, 12);
      // The message holds the native error padded to five digits, then a line break and the
      // system's own reason.
      EXPECT_EQ(message, L"Archiver: Cannot open file \"" + name + L"\" - Native error: 00033\r\n" +
                             PlatformReason(Refusal::NoFile).text);
      // The file is put back before the handler returns, so the retry that follows finds it.
      if (++failures == 1 && row.answer == TZipAction::fxaRetry) WriteFile(dir / "src/gone.txt", "back");
      action = row.answer;
    };
    a.FileName = W(dir / "f.zip");
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(dir / "src");
    a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    a.CloseArchive();
    EXPECT_EQ(failures, 1);
    if (row.emptyArchive) {
      // An abort undoes the whole add, so keep.txt is not in the archive either, whichever of the
      // two files came first.
      EXPECT_EQ(fs::file_size(dir / "f.zip"), 22u);
      continue;
    }
    auto names = ListNames(dir / "f.zip");
    EXPECT_EQ(std::count(names.begin(), names.end(), L"gone.txt"), row.kept ? 1 : 0);
    // Ignoring or retrying one file must not cost the other its entry.
    EXPECT_EQ(std::count(names.begin(), names.end(), L"keep.txt"), 1);
    EXPECT_TRUE(TestArchive(dir / "f.zip").empty());
  }
}

// What stops a whole operation carries the system's reason as well, the message's words unchanged.
TEST(ZipOperations, AnArchiveInAMissingFolderSaysWhyItCannotBeCreated) {
  ScratchDir dir;
  // The folder is never created, so opening fails on the path and not on the archive's content.
  const std::wstring archive = W(dir / "missing/x.zip");
  ProgramArchiver a;
  a.FileName = archive;
  try {
    a.OpenArchive(kModeCreate);
    FAIL() << "the archive was created";
  } catch (const EZipException& e) {
    const FsError reason = PlatformReason(Refusal::NoFolder);
    // An empty reason would let the comparisons below pass without showing that any text was
    // carried along.
    ASSERT_FALSE(reason.text.empty());
    EXPECT_EQ(e.NativeError(), err::kCannotCreateFile);
    EXPECT_EQ(e.SystemCode(), reason.code);
    EXPECT_EQ(e.SystemText(), reason.text);
    EXPECT_EQ(e.Message(), L"Archiver: Cannot create file \"" + archive + L"\" - Native error: 00019\r\n" + reason.text);
  }
}

// A folder that cannot be made for an entry says why, as the file that stands in its way does.
TEST(ZipOperations, AFileWhereAFolderIsToBeMadeIsFailureWithItsReason) {
  ScratchDir dir;
  WriteFile(dir / "src/sub/x.txt", "x");
  ASSERT_TRUE(AddTree(dir / "a.zip", dir / "src").empty());
  // A plain file now holds the name that the entry sub needs for its folder.
  WriteFile(dir / "out/sub", "a file, not a folder");
  const std::vector<Failure> failures = ExtractTree(dir / "a.zip", dir / "out");
  const FsError reason = PlatformReason(Refusal::FileInTheWay);
  ASSERT_FALSE(reason.text.empty());
  // The folder's own entry and the file inside it.
  ASSERT_EQ(failures.size(), 2u);
  for (const Failure& failure : failures) {
    EXPECT_EQ(failure.nativeError, err::kCannotCreateDir);
    // Both failures name the folder out/sub, even the one for sub/x.txt, because the folder is
    // what could not be made.
    EXPECT_EQ(failure.message, L"Archiver: Cannot create directory \"" + W(dir.path() / "out" / "sub") +
                                   L"\" - Native error: 00020\r\n" + reason.text);
  }
  EXPECT_EQ(ReadFile(dir / "out/sub"), "a file, not a folder");
}

// Windows opens such a path in its extended form ("\\?\"), which has no such limit; the
// form that Windows lacks stays error 61.
TEST(ZipOperations, SourcePathOver259Characters) {
  ScratchDir dir;
  // Each step adds a separator and 40 letters until the path has at least 250 characters. The file
  // name and its separator add 21 more, so the total is at least 271, while each single name stays
  // short enough for the file system.
  fs::path deep = dir.path() / "src";
  while (W(deep).size() < 250) deep /= std::string(40, 'd');
  WriteFile(deep / "long-enough-name.txt", "x");
  ASSERT_GT(W(deep / "long-enough-name.txt").size(), 259u);
  auto failures = AddTree(dir / "l.zip", dir / "src");
#ifdef _WIN32
  EXPECT_TRUE(failures.empty());
  const auto names = ListNames(dir / "l.zip");
  // The stored name starts with the long folder names, so only its end is compared.
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::wstring& n) { return n.ends_with(L"/long-enough-name.txt"); }),
            1);
  return;
#endif
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].nativeError, 61);
  EXPECT_EQ(failures[0].errorCode, 36);
  // No system reason follows the number here, unlike the messages for files that the system
  // refused to open.
  EXPECT_EQ(failures[0].message,
            L"Archiver: File name is too long: \r\n\"" + failures[0].fileName + L"\" - Native error: 00061");
}

TEST(ZipOperations, CorruptEntryIsError8AndItsTargetIsDeleted) {
  ScratchDir dir;
  WriteFile(dir / "src/good.txt", "good");
  WriteFile(dir / "src/bad.txt", std::string(5000, 'z'));
  AddTree(dir / "c.zip", dir / "src");
  auto b = ReadBytes(dir / "c.zip");
  size_t at = FindBytes(b, "PK\x01\x02", 0);
  while (at != std::string::npos) {
    // In a central header the check sum is at offset 16 and the name at offset 46. A match exactly
    // 46 bytes on therefore means that this header belongs to bad.txt, and flipping the bits of
    // one byte is sure to change the sum.
    if (FindBytes(b, "bad.txt", at) == at + 46) b[at + 16] ^= 0xFF;  // the central CRC
    // The search moves one byte on, or it would find the same header again without end.
    at = FindBytes(b, "PK\x01\x02", at + 1);
  }
  WriteFile(dir / "c.zip", std::string(b.begin(), b.end()));
  // Testing comes first and then extraction, and both must report the same single failure.
  for (bool extract : {false, true}) {
    auto failures = extract ? ExtractTree(dir / "c.zip", dir / "out") : TestArchive(dir / "c.zip");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].fileName, L"bad.txt");
    EXPECT_EQ(failures[0].nativeError, 8);
    EXPECT_EQ(failures[0].errorCode, 4);
    EXPECT_EQ(failures[0].message,
              L"Archiver: Invalid size or check sum of file or unsupported compression format - Native error: 00008");
  }
  // The check sum can be judged only after the data has been unpacked, so a target that was
  // already written has to be removed again.
  EXPECT_FALSE(fs::exists(dir / "out/bad.txt"));
  EXPECT_EQ(ReadFile(dir / "out/good.txt"), "good");
}

TEST(ZipOperations, HostileNamesAreWrittenNowhere) {
  // The names climb with "..", start at a root, a drive or a network share, or are empty, and they
  // use both kinds of slash. Those with spaces count because Windows drops trailing spaces and
  // dots, which could turn ".. " into "..".
  const std::string names[] = {"../up.txt", "..\\up.txt", "C:\\abs.txt", "C:abs.txt", "/abs.txt",
                               "\\abs.txt", "a/../../up.txt", "a\\..\\..\\up.txt", "\\\\server\\share\\x.txt",
                               ".. /up.txt", "", "dir/. ./x.txt"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    // The archive is built by hand, since a real source tree could not hold files with such names.
    WriteFile(dir / "h.zip", MakeRawZip({{name, "evil"}, {"fine.txt", "fine"}}));
    // The base lies three levels down, so a name that climbs one or two levels would still land
    // inside the scratch folder, where the tree comparison sees it.
    fs::create_directories(dir / "deep/er/base");
    auto failures = ExtractTree(dir / "h.zip", dir / "deep/er/base");
    EXPECT_EQ(failures.size(), 1u);
    // Only the harmless entry exists anywhere in the scratch folder.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"deep/", ""}, {"deep/er/", ""}, {"deep/er/base/", ""}, {"deep/er/base/fine.txt", Digest("fine")},
        {"h.zip", Digest(ReadFile(dir / "h.zip"))}};
    EXPECT_EQ(TreeOf(dir.path()), expected);
  }
  // A name that starts at the root would land outside the scratch folder, so it is looked for
  // separately.
  EXPECT_FALSE(fs::exists(fs::path("/abs.txt")));
}

TEST(ZipOperations, ShortWritesGoToOnDiskFull) {
  struct Row { bool handler; bool cancel; bool intact; };
  // A handler that lets the write go on ends with a whole archive, and one that cancels leaves an
  // empty archive with no failure reported. With no handler the entry fails with error 65 instead.
  const Row rows[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.handler) + std::to_string(row.cancel));
    ScratchDir dir;
    WriteFile(dir / "src/data.bin", std::string(300000, 'd'));
    // Declared before the archiver that is given it, so it is destroyed after it.
    FaultFs shortFs;
    shortFs.shortWrites = 2;
    TZipArchiver a(shortFs);
    ApplyProgramSettings(a);
    a.SetCompressionMode(0);  // stored, so the data write is large
    int calls = 0;
    std::vector<int> failures;
    if (row.handler)
      a.OnDiskFull = [&](TZipArchiver*, int volume, const std::wstring& file, bool& cancel) {
        EXPECT_EQ(volume, 0);
        EXPECT_EQ(file, a.FileName);
        EXPECT_FALSE(cancel);
        ++calls;
        cancel = row.cancel;
      };
    a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring&, TZipProcessOperation, int native, int,
                                 const std::wstring&, TZipAction& action) {
      failures.push_back(native);
      action = TZipAction::fxaAbort;
    };
    a.FileName = W(dir / "d.zip");
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(dir / "src");
    a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    a.CloseArchive();
    if (row.handler) {
      // Two writes fall short, and each asks the handler once; a cancel at the first means that
      // there is no second question.
      EXPECT_EQ(calls, row.cancel ? 1 : 2);
    }
    EXPECT_EQ(failures, row.handler ? std::vector<int>{} : std::vector<int>{65});
    if (row.intact) {
      EXPECT_TRUE(TestArchive(dir / "d.zip").empty());
      ASSERT_TRUE(ExtractTree(dir / "d.zip", dir / "out").empty());
      EXPECT_EQ(ReadFile(dir / "out/data.bin"), std::string(300000, 'd'));
    } else {
      EXPECT_EQ(fs::file_size(dir / "d.zip"), 22u);
    }
  }
}

TEST(ZipOperations, ErrorsOfTheWholeOperation) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "a");
  AddTree(dir / "ok.zip", dir / "src");
  WriteFile(dir / "junk.zip", std::string(100, 'j'));
  // Each row runs on an archiver of its own, so an open archive or a pending update does not carry
  // over to the next row.
  struct Row { const char* what; std::function<void(TZipArchiver&)> run; int native; };
  // A blank name gives 9 when no mode is passed and 10 when the create mode is. The row with a
  // pending update leaves BeginUpdate without its end, which is what makes the extraction fail.
  const Row rows[] = {
      {"not open", [&](TZipArchiver& a) { a.AddFiles(L"*.*", kDefaultSearchAttr, L""); }, 13},
      {"blank name", [&](TZipArchiver& a) { a.OpenArchive(); }, 9},
      {"blank name with mode", [&](TZipArchiver& a) { a.OpenArchive(kModeCreate); }, 10},
      {"missing", [&](TZipArchiver& a) { a.FileName = W(dir / "none.zip"); a.OpenArchive(kModeReadDenyNone); }, 12},
      {"read-only", [&](TZipArchiver& a) {
         a.FileName = W(dir / "ok.zip");
         a.OpenArchive(kModeReadDenyNone);
         a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
       }, 32},
      {"update pending", [&](TZipArchiver& a) {
         a.FileName = W(dir / "ok.zip");
         a.OpenArchive();
         a.BeginUpdate();
         a.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
       }, 26},
      {"no archive at all", [&](TZipArchiver& a) { a.FileName = W(dir / "junk.zip"); a.OpenArchive(); }, 35},
      {"mode out of range", [&](TZipArchiver& a) { a.SetCompressionMode(10); }, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ProgramArchiver a;
    try {
      row.run(a);
      // This records the missing exception and lets the remaining rows run, where FAIL would leave
      // the test.
      ADD_FAILURE() << "no exception";
    } catch (const EZipException& e) {
      EXPECT_EQ(e.NativeError(), row.native);
    }
  }
}

TEST(ZipOperations, IsValidArchiveFile) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "a");
  AddTree(dir / "ok.zip", dir / "src");
  std::string ok = ReadFile(dir / "ok.zip");
  std::string damagedData = ok;
  // The local header takes 30 bytes and the name a.txt five more, so with no extra field the data
  // begins at offset 35.
  damagedData[35] ^= 0x55;  // member data: the end record still looks right
  struct Row { const char* what; std::string bytes; bool valid; };
  // The check looks at structure, not at data, so damaged content still counts as valid. The third
  // row is cut off before the first central header, which leaves only the local headers to judge
  // by.
  const Row rows[] = {{"written by the engine", ok, true},
                      {"damaged data, plausible end record", damagedData, true},
                      {"no end record, good local headers", ok.substr(0, ok.find("PK\x01\x02")), true},
                      {"text", std::string(500, 't'), false},
                      {"empty file", "", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFile(dir / "v.zip", row.bytes);
    ProgramArchiver a;
    a.OnProcessFileFailure = [](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                const std::wstring&, TZipAction& action) { action = TZipAction::fxaAbort; };
    a.FileName = W(dir / "v.zip");
    EXPECT_EQ(a.IsValidArchiveFile(), row.valid);
  }
  ProgramArchiver missing;
  missing.FileName = W(dir / "missing.zip");
  // A file that does not exist gives false and no exception.
  EXPECT_FALSE(missing.IsValidArchiveFile());
}

TEST(ZipOperations, MasksAndStoredNames) {
  struct MaskRow { std::wstring name, mask; bool match; };
  // As in DOS, "*.*" also matches a name without a dot. Case is ignored, "?" stands for exactly
  // one character, and a folder in front does not prevent a match.
  const MaskRow masks[] = {
      {L"noext", L"*.*", true},        {L"a.TXT", L"*.txt", true},     {L"a.txt", L"?.txt", true},
      {L"ab.txt", L"?.txt", false},    {L"dir/a.txt", L"*.txt", true}, {L"a.txt", L"b*", false},
  };
  for (const auto& row : masks) EXPECT_EQ(TZipArchiver::MatchesMask(row.name, row.mask), row.match) << WideToUtf8(row.name);

  ScratchDir dir;
  ProgramArchiver a;
  // The folder is never created; the names are worked out from the paths alone.
  a.BaseDir = W(dir / "base");
  EXPECT_EQ(a.MakeStoredName(W(dir / "base/sub/f.txt")), L"sub/f.txt");
  // The slash at the end is dropped, so a folder's path gives its plain name.
  EXPECT_EQ(a.MakeStoredName(W(dir / "base/sub/")), L"sub");
  // Outside the base folder: the absolute path without its root.
  std::wstring outside = a.MakeStoredName(W(dir / "other/f.txt"));
  EXPECT_FALSE(outside.empty());
  EXPECT_NE(outside[0], L'/');
  // A colon would mean that a drive letter had been left in the stored name.
  EXPECT_EQ(outside.find(L':'), std::wstring::npos);
  // The text "other/f.txt" has 11 characters. What comes before it depends on where the scratch
  // folder lies, so only the end is compared.
  EXPECT_EQ(outside.substr(outside.size() - 11), L"other/f.txt");
}

}  // namespace
}  // namespace brv::zip::test
