// Extracting and testing with workers reading ahead: the same events in the same order, the
// same outcome of a cancel, a damaged entry, a full disk or a throwing handler, the same files
// on disk and none half-written, as when the caller's thread reads everything itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

#include "common/codepage.hpp"
#include "test_support.hpp"

namespace brv::zip::test {
namespace {

constexpr size_t kMiB = 0x100000;

// The words come from a generator seeded by the caller, so one seed gives the same bytes in every
// run and two seeds give different text. Sixteen words repeated make it compress well, so a large
// entry is small in the archive and long on disk.
std::string Text(size_t size, unsigned seed) {
  static const char* words[] = {"From:", "Subject:", "backup", "message", "folder", "regards", "the", "and",
                                "invoice", "please", "Re:", "report", "thanks", "\r\n", "attached", "tomorrow"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) s += std::string(words[rng() % 16]) + " ";
  // The loop stops only after passing the size, so the last word is cut to hit the exact length; a
  // size of 0 skips the loop and gives an empty string.
  s.resize(size);
  return s;
}

// Each character is the low byte of one generator draw. Deflate finds no repeats in such data, so
// this entry stays about as large in the archive as on disk, unlike what Text() makes.
std::string Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Many small entries around a large one that takes several blocks to inflate and to write, a
// stored one and an empty one, in folders.
fs::path MakeTree(const ScratchDir& dir) {
  fs::path src = dir / "src";
  // Sizes run from 100 to 1543 bytes, and seeds 0 to 39 differ from those used below, so content
  // written to the wrong target shows up when the trees are compared.
  for (int i = 0; i < 40; ++i) WriteFile(src / ("a/small" + std::to_string(i) + ".txt"), Text(100 + i * 37, i));
  // 5,247,201 bytes: the odd 4321 keeps the end off a block boundary, so the last block is a
  // partial one.
  WriteFile(src / "b/big.msg", Text(5 * kMiB + 4321, 99));
  WriteFile(src / "b/empty.msg", "");
  WriteFile(src / "b/noise.bin", Noise(kMiB + 5, 7));
  for (int i = 0; i < 20; ++i) WriteFile(src / ("c/tail" + std::to_string(i) + ".txt"), Text(5000 + i, 200 + i));
  return src;
}

// Where an entry's fields lie in the archive's bytes.
struct EntryPlace {
  size_t central = 0;  // its central header
  size_t data = 0;     // its data
};
// The central headers are found by their signature and matched on the full stored name, so
// "big.msg" would not find "b/big.msg". A missing name marks the test as failed and yields zeros.
EntryPlace Locate(const std::vector<uint8_t>& zip, const std::string& name) {
  for (size_t at = FindBytes(zip, "PK\x01\x02"); at != std::string::npos; at = FindBytes(zip, "PK\x01\x02", at + 4)) {
    size_t nameLength = U16At(zip, at + 28);
    if (std::string(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength) != name) continue;
    size_t local = U32At(zip, at + 42);
    // The name and extra lengths are read from the local header, because its extra field may
    // differ in length from the central one. With the local header at 0, a 9-byte name and a
    // 30-byte extra field, the data starts at 0 + 30 + 9 + 30 = 69.
    return {at, local + 30 + U16At(zip, local + 26) + U16At(zip, local + 28)};
  }
  ADD_FAILURE() << name << " not found";
  return {};
}

void SaveBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Turns each event into one line of text, so that two runs can be compared as lists, order
// included. The handlers hold this object's address: it must neither move nor go away while the
// archiver can still raise events.
struct Recorder {
  std::vector<std::string> lines;
  std::function<void(const std::string& name, TZipProgressPhase phase, bool& cancel)> onFile;
  std::vector<TZipAction> answers;  // to the failures in turn; then Ignore
  bool diskFullCancel = false;

  void Attach(TZipArchiver& a) {
    a.OnOverallProgress = [this](TZipArchiver*, double p, TZipProcessOperation op, TZipProgressPhase ph, bool&) {
      // The progress value is written with six decimals and compared as text, so runs must report
      // the same positions and not just the same number of events.
      lines.push_back("overall " + std::to_string(int(op)) + " " + std::to_string(int(ph)) + " " + std::to_string(p));
    };
    a.OnFileProgress = [this](TZipArchiver*, const std::wstring& name, double p, TZipProcessOperation,
                              TZipProgressPhase ph, bool& cancel) {
      std::string file = WideToUtf8(name);
      lines.push_back("file " + file + " " + std::to_string(int(ph)) + " " + std::to_string(p));
      // Called after the line is stored, so the report at which a row cancels or throws is itself
      // part of the compared events.
      if (onFile) onFile(file, ph, cancel);
    };
    a.OnProcessFileFailure = [this](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int native, int,
                                    const std::wstring& text, TZipAction& action) {
      // The message text is recorded too, and it can name the target's path; two runs are
      // comparable only if they extract to the same folder.
      lines.push_back("failure " + WideToUtf8(name) + " " + std::to_string(native) + " " + WideToUtf8(text));
      action = answers.empty() ? TZipAction::fxaIgnore : answers.front();
      // An answer is used up by one failure. With {Retry, Ignore} the first failure is retried,
      // the second ignored, and any later one falls back to Ignore.
      if (!answers.empty()) answers.erase(answers.begin());
    };
    a.OnDiskFull = [this](TZipArchiver*, int, const std::wstring&, bool& cancel) {
      lines.push_back("disk full");
      cancel = diskFullCancel;
    };
  }
};

using Arrange = std::function<void(FaultFs&, Recorder&)>;

struct Outcome {
  std::vector<std::string> events;
  std::string error;  // what escaped the operation
  std::vector<std::pair<std::string, std::string>> tree;  // what is on disk afterwards
};

// One complete run: open, extract or test, close, then look at the disk. The thread count is the
// only thing that may differ between two runs that are compared; everything else comes from the
// row through `arrange`.
Outcome RunWith(int threads, bool test, const fs::path& archive, const fs::path& out, const Arrange& arrange) {
  FaultFs faults;
  TZipArchiver a(faults);
  ApplyProgramSettings(a);
  // Set after the program's settings, so that the row's thread count is the one that holds.
  a.CompressionThreads = threads;
  Recorder rec;
  rec.Attach(a);
  // Runs after Attach() and before the archive is opened, so faults and answers are in place for
  // the first event. Rows without an arrangement carry an empty function, which must not be
  // called.
  if (arrange) arrange(faults, rec);
  Outcome o;
  try {
    a.FileName = W(archive);
    a.OpenArchive(kModeReadDenyNone);
    a.BaseDir = W(out);
    if (test) a.TestFiles(L"*.*", kDefaultSearchAttr, L"");
    else a.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
  } catch (const std::exception& e) {
    o.error = e.what();
  }
  // Outside the try block, so the archive is also closed after a cancel or an exception. Events
  // and files are collected afterwards and thus include whatever closing still does.
  a.CloseArchive();
  o.events = rec.lines;
  // A test run, or one stopped before the first file, may leave no folder at all; the tree then
  // stays empty.
  if (fs::exists(out)) o.tree = TreeOf(out);
  return o;
}

// Acts at the `nth` progress report of `name` in `phase`.
Arrange At(const std::string& name, TZipProgressPhase phase, int nth, std::function<void(FaultFs&, Recorder&, bool&)> act) {
  return [=](FaultFs& f, Recorder& rec) {
    // The counter is made when a run is arranged, not when the row is built, so the run with one
    // thread and the run with three both count from zero. It is shared because the stored handler
    // may be copied.
    auto seen = std::make_shared<int>(0);
    // Names are compared by their ending, which leaves the folder and its separator out: "big.msg"
    // fits both "b/big.msg" and "b\big.msg", while "small7.txt" does not fit "a/small17.txt". The
    // counter moves only when name and phase both fit, and the action fires once, at exactly
    // `nth`. The references are good for the one run they were arranged for.
    rec.onFile = [=, &f, &rec](const std::string& file, TZipProgressPhase ph, bool& cancel) {
      if (file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0 &&
          ph == phase && ++*seen == nth)
        act(f, rec, cancel);
    };
  };
}

void Cancel(FaultFs&, Recorder&, bool& cancel) { cancel = true; }
// Derives from std::exception, so RunWith() catches it and its text can be compared in
// Outcome::error.
void Throw(FaultFs&, Recorder&, bool&) { throw std::runtime_error("handler failed"); }

// The flags default to false and are given by position: {"...", {}, false, true} means sound
// archive, old versions in place, extraction.
struct Row {
  const char* name;
  Arrange arrange;
  bool damaged = false;  // big.msg's CRC in the directory is wrong
  bool overOld = false;  // the targets exist already, in other versions
  bool test = false;     // TestFiles instead of ExtractFiles
};

class ZipExtractThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    src_ = MakeTree(dir_);
    ASSERT_TRUE(AddTree(dir_ / "t.zip", src_).empty());
    std::vector<uint8_t> zip = ReadBytes(dir_ / "t.zip");
    EntryPlace big = Locate(zip, "b/big.msg");
    // Offset 16 of a central header holds the CRC. Flipping bits in one byte guarantees a
    // different value while the data and the local header stay good, so the mismatch can show only
    // once the whole entry has been inflated.
    zip[big.central + 16] ^= 0x5A;  // the CRC
    SaveBytes(dir_ / "crc.zip", zip);
  }
  // Each old file holds its own path as text, so a check can tell that it survived untouched. Only
  // four of the 63 targets get one, so a single run both replaces files and creates new ones.
  void MakeOld(const fs::path& out) {
    fs::remove_all(out);
    for (const char* name : {"b/big.msg", "b/noise.bin", "a/small3.txt", "c/tail19.txt"})
      WriteFile(out / name, std::string("old version of ") + name);
  }
  // Starts from an empty or freshly prepared folder, so what is found afterwards comes from this
  // run alone.
  Outcome RunRow(const Row& row, int threads) {
    fs::path out = dir_ / "out";  // one folder: messages name it
    fs::remove_all(out);
    if (row.overOld) MakeOld(out);
    return RunWith(threads, row.test, dir_ / (row.damaged ? "crc.zip" : "t.zip"), out, row.arrange);
  }
  ScratchDir dir_;
  fs::path src_;
};

TEST_F(ZipExtractThreads, EventsOutcomeAndFilesAreTheSameAsWithOneThread) {
  // Makes an action for At() that starts the write faults in the middle of an entry and fixes the
  // answer to the disk-full event. `cancelIt` is copied because the action outlives this call.
  auto diskFull = [](bool cancelIt) {
    return [cancelIt](FaultFs& f, Recorder& rec, bool&) {
      f.shortWrites = 2;
      rec.diskFullCancel = cancelIt;
    };
  };
  const auto start = TZipProgressPhase::ppStart, process = TZipProgressPhase::ppProcess;
  // The numbers passed to At() must stay below the count of reports the entry really gives: an
  // action that is not reached would turn its row into a repeat of the plain one.
  const Row rows[] = {
      {"plain", {}},
      {"plain, over old versions", {}, false, true},
      {"cancel at the start of the first entry", At("small0.txt", start, 1, Cancel)},
      {"cancel at the start of the large entry", At("big.msg", start, 1, Cancel)},
      {"cancel in the large entry", At("big.msg", process, 4, Cancel)},
      {"cancel in the large entry over its old version", At("big.msg", process, 4, Cancel), false, true},
      {"cancel in the noise entry", At("noise.bin", process, 2, Cancel)},
      {"cancel near the end", At("tail17.txt", start, 1, Cancel)},
      {"damaged entry ignored", {}, true},
      {"damaged entry ignored over its old version", {}, true, true},
      {"damaged entry aborted", [](FaultFs&, Recorder& r) { r.answers = {TZipAction::fxaAbort}; }, true},
      {"damaged entry retried, then ignored",
       [](FaultFs&, Recorder& r) { r.answers = {TZipAction::fxaRetry, TZipAction::fxaIgnore}; }, true},
      {"damaged entry retried, cancelled in the retry",
       [](FaultFs& f, Recorder& r) {
         r.answers = {TZipAction::fxaRetry};
         // The counter in At() runs on through both attempts, so the ninth report is counted from
         // the start of the first one. Once the single Retry is used up, further failures are
         // ignored.
         At("big.msg", TZipProgressPhase::ppProcess, 9, Cancel)(f, r);
       },
       true},
      {"disk full in the large entry, retried", At("big.msg", process, 3, diskFull(false))},
      {"disk full in the large entry, cancelled", At("big.msg", process, 3, diskFull(true))},
      {"disk full in the large entry, cancelled over its old version", At("big.msg", process, 3, diskFull(true)),
       false, true},
      {"handler throws in the large entry", At("big.msg", process, 5, Throw)},
      {"handler throws at the start of an entry", At("small7.txt", start, 1, Throw)},
      {"handler throws over old versions", At("big.msg", process, 2, Throw), false, true},
      {"test", {}, false, false, true},
      {"test of a damaged entry, aborted", [](FaultFs&, Recorder& r) { r.answers = {TZipAction::fxaAbort}; }, true,
       false, true},
      {"test cancelled in the large entry", At("big.msg", process, 6, Cancel), false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Outcome one = RunRow(row, 1);
    // Guards the comparison: two runs that did nothing would also be equal.
    ASSERT_GT(one.events.size(), 2u);
    for (int threads : {3}) {
      SCOPED_TRACE(threads);
      Outcome many = RunRow(row, threads);
      EXPECT_EQ(many.events, one.events);
      EXPECT_EQ(many.error, one.error);
      EXPECT_EQ(many.tree, one.tree);  // nothing half-written, nothing left beside a target
    }
  }
}

// The rows above compare with one thread; these pin what one thread does, so that both
// cannot go wrong together.
TEST_F(ZipExtractThreads, ExtractedFilesAreTheSourcesAndStoppedOnesAreNotLeftHalfWritten) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    Outcome all = RunRow({"plain", {}}, threads);
    EXPECT_TRUE(all.error.empty()) << all.error;
    EXPECT_EQ(all.tree, TreeOf(src_));

    // Every RunRow() call empties this folder again, so the checks on a run must come before the
    // next call.
    fs::path out = dir_ / "out";
    // Whatever else the folder holds, it is only what the source has.
    auto onlySourceNames = [&](const fs::path& folder) {
      // A temporary file left behind would carry a name the source folder lacks.
      for (const std::string& name : FilesIn(folder)) EXPECT_TRUE(fs::exists(src_ / "b" / name)) << name;
    };
    Outcome cancelled = RunRow({"cancel", At("big.msg", TZipProgressPhase::ppProcess, 4, Cancel)}, threads);
    EXPECT_FALSE(fs::exists(out / "b/big.msg"));
    onlySourceNames(out / "b");

    // The exception comes while the new content is being written; the old file must still be
    // whole, and the handler's own text must reach the caller unchanged.
    Outcome thrown = RunRow({"throw over old", At("big.msg", TZipProgressPhase::ppProcess, 2, Throw), false, true},
                            threads);
    EXPECT_EQ(thrown.error, "handler failed");
    EXPECT_EQ(ReadFile(out / "b/big.msg"), "old version of b/big.msg");
    onlySourceNames(out / "b");

    Outcome damaged = RunRow({"damaged over old", {}, true, true}, threads);
    // Exactly one failure, with either separator in the name. The blank after the name keeps a
    // longer name from being counted.
    EXPECT_EQ(std::count_if(damaged.events.begin(), damaged.events.end(),
                            [](const std::string& e) { return e.rfind("failure b\\big.msg ", 0) == 0 || e.rfind("failure b/big.msg ", 0) == 0; }),
              1)
        << ::testing::PrintToString(damaged.events);
    EXPECT_EQ(ReadFile(out / "b/big.msg"), "old version of b/big.msg");
    // The failed entry must not stop the others: its neighbour has replaced its old version.
    EXPECT_EQ(ReadFile(out / "b/noise.bin"), ReadFile(src_ / "b/noise.bin"));
  }
}

}  // namespace
}  // namespace brv::zip::test
