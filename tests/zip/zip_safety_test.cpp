// Nothing is lost on the way out of an operation: a changed archive stays whole whatever stops
// the change, and a failed extraction leaves no partial file behind.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "common/codepage.hpp"
#include "test_support.hpp"

namespace brv::zip::test {
namespace {

// What a handler of the program raises to leave an operation at once.
struct Abort : std::runtime_error {
  Abort() : std::runtime_error("abort") {}
};

// An archive of four entries and, in "two", a new version of its first entry and a new file.
struct ExistingArchive {
  ScratchDir dir;
  std::string before;
  std::wstring first;
  ExistingArchive() {
    for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"})
      WriteFile(dir / ("one/" + std::string(n)), std::string(n) + std::string(200000, 'o'));
    AddTree(dir / "x.zip", dir / "one");
    before = ReadFile(dir / "x.zip");
    first = ListNames(dir / "x.zip")[0];
    WriteFile(dir.path() / "two" / P(first), "replaced " + std::string(300000, 'r'));
    WriteFile(dir / "two/new.txt", "new " + std::string(300000, 'n'));
  }
};

// Every way a change to an existing archive can stop; the archive must come out byte for byte
// as it went in, with nothing left beside it, and must never be anything else on disk meanwhile.
TEST(ZipSafety, AChangeThatStopsLeavesTheOldArchiveByteForByte) {
  struct Row {
    const char* what;
    std::function<void(TZipArchiver&, FaultFs&, ExistingArchive&)> arrange;
    int raised;  // native error of the exception out of AddFiles; 0: none, -1: the handler's own
  };
  auto cancelOverall = [](TZipProgressPhase at) {
    return [at](TZipArchiver& a, FaultFs&, ExistingArchive&) {
      a.OnOverallProgress = [at](TZipArchiver*, double, TZipProcessOperation, TZipProgressPhase phase, bool& cancel) {
        if (phase == at) cancel = true;
      };
    };
  };
  const Row rows[] = {
      {"cancel at the first overall event", cancelOverall(TZipProgressPhase::ppStart), 0},
      {"cancel while data is written", cancelOverall(TZipProgressPhase::ppProcess), 0},
      {"cancel at the last overall event", cancelOverall(TZipProgressPhase::ppEnd), 0},
      {"a failing source, answered with abort",
       [](TZipArchiver& a, FaultFs&, ExistingArchive& x) {
         a.CompressionThreads = 1;  // so that the file is first read at its turn, after it is gone
         a.OnFileProgress = [&x](TZipArchiver*, const std::wstring& name, double, TZipProcessOperation,
                                 TZipProgressPhase phase, bool&) {
           if (phase == TZipProgressPhase::ppStart && name.find(L"new.txt") != std::wstring::npos)
             fs::remove(x.dir / "two/new.txt");
         };
         a.OnProcessFileFailure = [](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                     const std::wstring&, TZipAction& action) { action = TZipAction::fxaAbort; };
       },
       0},
      {"a handler that throws",
       [](TZipArchiver& a, FaultFs&, ExistingArchive&) {
         a.OnFileProgress = [](TZipArchiver*, const std::wstring&, double, TZipProcessOperation,
                               TZipProgressPhase phase, bool&) {
           if (phase == TZipProgressPhase::ppProcess) throw Abort();
         };
       },
       -1},
      {"no room for the new archive", [](TZipArchiver&, FaultFs& f, ExistingArchive&) { f.refuseCreateNew = true; },
       46},
      {"disk full, cancelled",
       [](TZipArchiver& a, FaultFs& f, ExistingArchive&) {
         f.shortWrites = 1;
         a.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool& cancel) { cancel = true; };
       },
       0},
      {"disk full, the handler throws",
       [](TZipArchiver& a, FaultFs& f, ExistingArchive&) {
         f.shortWrites = 3;
         a.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool&) { throw Abort(); };
       },
       -1},
      {"the flush fails", [](TZipArchiver&, FaultFs& f, ExistingArchive&) { f.refuseFlush = true; }, 46},
      {"the new archive cannot take the old one's place",
       [](TZipArchiver&, FaultFs& f, ExistingArchive&) { f.refuseReplace = true; }, 46},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ExistingArchive x;
    FaultFs faults;
    TZipArchiver a(faults);
    ApplyProgramSettings(a);
    row.arrange(a, faults, x);
    // Whenever the engine reports, the file on disk is still the old archive.
    auto reported = a.OnFileProgress;
    int snapshots = 0;
    a.OnFileProgress = [&](TZipArchiver* s, const std::wstring& n, double p, TZipProcessOperation o,
                           TZipProgressPhase ph, bool& c) {
      EXPECT_EQ(ReadFile(x.dir / "x.zip"), x.before);
      ++snapshots;
      if (reported) reported(s, n, p, o, ph, c);
    };
    a.FileName = W(x.dir / "x.zip");
    a.OpenArchive();
    a.BaseDir = W(x.dir / "two");
    int raised = 0;
    try {
      a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    } catch (const EZipException& e) {
      raised = e.NativeError();
    } catch (const Abort&) {
      raised = -1;
    }
    EXPECT_EQ(raised, row.raised);
    EXPECT_EQ(ReadFile(x.dir / "x.zip"), x.before);
    // The component still holds the old entries and can go on.
    EXPECT_EQ(a.Entries().Count(), 4u);
    a.CloseArchive();
    EXPECT_EQ(ReadFile(x.dir / "x.zip"), x.before);
    EXPECT_EQ(FilesIn(x.dir.path()), (std::vector<std::string>{"one", "two", "x.zip"}));
    EXPECT_TRUE(TestArchive(x.dir / "x.zip").empty());
  }
}

TEST(ZipSafety, AChangeThatSucceedsReplacesTheArchiveInOneStep) {
  ExistingArchive x;
  FaultFs faults;
  TZipArchiver a(faults);
  ApplyProgramSettings(a);
  a.OnFileProgress = [&](TZipArchiver*, const std::wstring&, double, TZipProcessOperation, TZipProgressPhase, bool&) {
    EXPECT_EQ(ReadFile(x.dir / "x.zip"), x.before);
  };
  a.FileName = W(x.dir / "x.zip");
  a.OpenArchive();
  a.BaseDir = W(x.dir / "two");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  EXPECT_EQ(faults.replaced, 1);
  a.OnFileProgress = nullptr;
  // The component goes on with the new archive: a second change sees the first.
  WriteFile(x.dir / "three/late.txt", "late");
  a.BaseDir = W(x.dir / "three");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  EXPECT_EQ(FilesIn(x.dir.path()), (std::vector<std::string>{"one", "three", "two", "x.zip"}));
  EXPECT_TRUE(TestArchive(x.dir / "x.zip").empty());
  ASSERT_TRUE(ExtractTree(x.dir / "x.zip", x.dir / "out").empty());
  EXPECT_EQ(TreeOf(x.dir / "out").size(), 6u);
  EXPECT_EQ(ReadFile(x.dir.path() / "out" / P(x.first)), "replaced " + std::string(300000, 'r'));
  EXPECT_EQ(ReadFile(x.dir / "out/new.txt"), "new " + std::string(300000, 'n'));
  EXPECT_EQ(ReadFile(x.dir / "out/late.txt"), "late");
}

// A replaced entry whose new source fails keeps its old version when the answer is Ignore.
TEST(ZipSafety, AnIgnoredReplacementKeepsTheOldVersion) {
  ExistingArchive x;
  ProgramArchiver a;
  a.CompressionThreads = 1;  // so that the file is first read at its turn, after it is gone
  std::vector<int> failures;
  a.OnFileProgress = [&](TZipArchiver*, const std::wstring& name, double, TZipProcessOperation,
                         TZipProgressPhase phase, bool&) {
    if (phase == TZipProgressPhase::ppStart && name == x.first) fs::remove(x.dir.path() / "two" / P(x.first));
  };
  a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring&, TZipProcessOperation op, int native, int,
                               const std::wstring&, TZipAction& action) {
    EXPECT_EQ(op, TZipProcessOperation::poUpdate);
    EXPECT_EQ(action, TZipAction::fxaIgnore);
    failures.push_back(native);
  };
  a.FileName = W(x.dir / "x.zip");
  a.OpenArchive();
  a.BaseDir = W(x.dir / "two");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  EXPECT_EQ(failures, std::vector<int>{33});
  EXPECT_TRUE(TestArchive(x.dir / "x.zip").empty());
  ASSERT_TRUE(ExtractTree(x.dir / "x.zip", x.dir / "out").empty());
  EXPECT_EQ(ReadFile(x.dir.path() / "out" / P(x.first)), WideToUtf8(x.first) + std::string(200000, 'o'));
  EXPECT_EQ(TreeOf(x.dir / "out").size(), 5u);
}

// However an extraction of one entry ends early, its target is gone; the entries before stay.
TEST(ZipSafety, AFailedExtractionLeavesNoPartialFile) {
  const std::string big(3000000, 'b');
  struct Row {
    const char* what;
    std::vector<RawEntry> entries;  // "good.txt" first, the one that fails second
    std::function<void(TZipArchiver&, FaultFs&)> arrange;
    std::vector<int> failures;  // native errors reported to the failure handler
    bool throws;                // a handler's exception comes out of ExtractFiles
  };
  auto good = RawEntry{"good.txt", "good"};
  auto bigStored = RawEntry{"big.bin", big};
  auto bigDeflated = RawEntry{"big.bin", big, 0, 8};
  const Row rows[] = {
      {"cancelled while written", {good, bigStored},
       [](TZipArchiver& a, FaultFs&) {
         a.OnFileProgress = [](TZipArchiver*, const std::wstring& name, double p, TZipProcessOperation,
                               TZipProgressPhase phase, bool& cancel) {
           if (name == L"big.bin" && phase == TZipProgressPhase::ppProcess && p > 50) cancel = true;
         };
       },
       {}, false},
      {"a progress handler throws", {good, bigDeflated},
       [](TZipArchiver& a, FaultFs&) {
         a.OnOverallProgress = [](TZipArchiver*, double p, TZipProcessOperation, TZipProgressPhase phase, bool&) {
           if (phase == TZipProgressPhase::ppProcess && p > 60) throw Abort();
         };
       },
       {}, true},
      {"disk full, cancelled", {good, bigStored},
       [](TZipArchiver& a, FaultFs& f) {
         f.shortWrites = 1;
         a.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool& cancel) { cancel = true; };
       },
       {}, false},
      {"disk full, the handler throws", {good, bigStored},
       [](TZipArchiver& a, FaultFs& f) {
         f.shortWrites = 1;
         a.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool&) { throw Abort(); };
       },
       {}, true},
      {"disk full without a handler", {good, bigStored}, [](TZipArchiver&, FaultFs& f) { f.shortWrites = 1; },
       {65}, false},
      {"Deflate64", {good, RawEntry{"big.bin", big, 0, 9}}, [](TZipArchiver&, FaultFs&) {}, {55}, false},
      {"Deflate64, the failure handler throws", {good, RawEntry{"big.bin", big, 0, 9}},
       [](TZipArchiver& a, FaultFs&) {
         a.OnProcessFileFailure = [](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                     const std::wstring&, TZipAction&) { throw Abort(); };
       },
       {}, true},
      {"data longer than declared", {good, RawEntry{"big.bin", big, 0, 8, 20, "", std::nullopt, 1000}},
       [](TZipArchiver&, FaultFs&) {}, {8}, false},
      {"encrypted", {good, RawEntry{"big.bin", big, 1}}, [](TZipArchiver&, FaultFs&) {}, {67}, false},
  };
  // Each case once into an empty folder and once over an older "big.bin", which must survive.
  const std::string old = "the old big.bin";
  for (const Row& row : rows) for (bool over : {false, true}) {
    SCOPED_TRACE(std::string(row.what) + (over ? ", over an existing file" : ""));
    ScratchDir dir;
    WriteFile(dir / "f.zip", MakeRawZip(row.entries));
    if (over) WriteFile(dir / "out/big.bin", old);
    FaultFs faults;
    TZipArchiver a(faults);
    ApplyProgramSettings(a);
    std::vector<int> failures;
    a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int native, int,
                                 const std::wstring&, TZipAction& action) {
      EXPECT_EQ(name, L"big.bin");
      failures.push_back(native);
      action = TZipAction::fxaIgnore;
    };
    row.arrange(a, faults);
    a.FileName = W(dir / "f.zip");
    a.OpenArchive(kModeReadDenyNone);
    a.BaseDir = W(dir / "out");
    bool threw = false;
    try {
      a.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
    } catch (const Abort&) {
      threw = true;
    }
    a.CloseArchive();
    EXPECT_EQ(threw, row.throws);
    EXPECT_EQ(failures, row.failures);
    const std::vector<std::string> left =
        over ? std::vector<std::string>{"big.bin", "good.txt"} : std::vector<std::string>{"good.txt"};
    EXPECT_EQ(FilesIn(dir / "out"), left);
    EXPECT_EQ(ReadFile(dir / "out/good.txt"), "good");
    if (over) {
      EXPECT_EQ(ReadFile(dir / "out/big.bin"), old);
    }
  }
}

// A complete, checked entry replaces an existing file, read-only or not, in one move; when the
// new version cannot be written beside it or moved over it, the old file stays as it was.
TEST(ZipSafety, ExtractionReplacesAnExistingFileOnlyWhenTheNewOneIsComplete) {
  struct Row {
    const char* what;
    std::function<void(TZipArchiver&, FaultFs&)> arrange;
    bool readOnly;
    std::vector<int> failures;
  };
  const Row rows[] = {
      {"replaced", [](TZipArchiver&, FaultFs&) {}, false, {}},
      {"read-only, replaced", [](TZipArchiver&, FaultFs&) {}, true, {}},
      {"no fresh name beside it", [](TZipArchiver&, FaultFs& f) { f.refuseCreateNew = true; }, false, {19}},
      {"the move is refused", [](TZipArchiver&, FaultFs& f) { f.refuseReplace = true; }, false, {19}},
      {"read-only, the move is refused", [](TZipArchiver&, FaultFs& f) { f.refuseReplace = true; }, true, {19}},
      {"damaged, with damaged files wanted",
       [](TZipArchiver& a, FaultFs&) { a.ExtractCorruptedFiles = true; }, false, {8}},
  };
  const std::string fresh = "new " + std::string(100000, 'n');
  const std::string old = "old " + std::string(50000, 'o');
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const bool damaged = row.failures == std::vector<int>{8};
    ScratchDir dir;
    WriteFile(dir / "f.zip", MakeRawZip({RawEntry{"sub/big.bin", fresh, 0, 8, 20, "", std::nullopt,
                                                  damaged ? std::optional<uint32_t>(1000) : std::nullopt}}));
    WriteFile(dir / "out/sub/big.bin", old);
    fs::permissions(dir / "out/sub/big.bin", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    row.readOnly ? fs::perm_options::remove : fs::perm_options::add);
    FaultFs faults;
    TZipArchiver a(faults);
    ApplyProgramSettings(a);
    std::vector<int> failures;
    a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring&, TZipProcessOperation, int native, int,
                                 const std::wstring&, TZipAction& action) {
      failures.push_back(native);
      action = TZipAction::fxaIgnore;
    };
    row.arrange(a, faults);
    a.FileName = W(dir / "f.zip");
    a.OpenArchive(kModeReadDenyNone);
    a.BaseDir = W(dir / "out");
    a.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
    a.CloseArchive();
    EXPECT_EQ(failures, row.failures);
    EXPECT_EQ(FilesIn(dir / "out/sub"), std::vector<std::string>{"big.bin"});
    EXPECT_EQ(ReadFile(dir / "out/sub/big.bin"), row.failures.empty() ? fresh : old);
    const bool writable = (fs::status(dir / "out/sub/big.bin").permissions() & fs::perms::owner_write) != fs::perms::none;
    // A replaced file takes the entry's attributes; a kept one keeps its own.
    EXPECT_EQ(writable, row.failures.empty() || !row.readOnly);
    fs::permissions(dir / "out/sub/big.bin", fs::perms::owner_write, fs::perm_options::add);
  }
}

// Without a directory the entries come from their local headers: only a trailing '/' makes a
// folder, an empty file stays a file.
TEST(ZipSafety, EmptyFilesStayFilesWhenTheDirectoryIsRebuilt) {
  ScratchDir dir;
  WriteFile(dir / "src/empty.txt", "");
  WriteFile(dir / "src/sub/also-empty", "");
  WriteFile(dir / "src/full.txt", "full");
  fs::create_directories(dir / "src/folder");
  AddTree(dir / "r.zip", dir / "src");
  std::string bytes = ReadFile(dir / "r.zip");
  WriteFile(dir / "r.zip", bytes.substr(0, bytes.find("PK\x01\x02")));
  EXPECT_TRUE(TestArchive(dir / "r.zip").empty());
  ASSERT_TRUE(ExtractTree(dir / "r.zip", dir / "out").empty());
  EXPECT_EQ(TreeOf(dir / "out"), TreeOf(dir / "src"));
  EXPECT_TRUE(fs::is_regular_file(dir / "out/empty.txt"));
  EXPECT_TRUE(fs::is_directory(dir / "out/folder"));
}

}  // namespace
}  // namespace brv::zip::test
