// Compressing on several threads: the same archive bytes, the same events in the same order,
// and the same outcome of a cancel or a failure as with one thread.
#include <gtest/gtest.h>
#include <igzip_lib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "zip/block_deflate.hpp"

#include "common/codepage.hpp"
#include "test_support.hpp"

namespace brv::zip::test {
namespace {

constexpr size_t kBlock = 0x80000;  // the program's level reads 512 KiB at a time

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Text that compresses about as well as mail does: repeated headers, words in varying order.
std::string MailText(size_t size, unsigned seed) {
  static const char* words[] = {"backup", "message", "folder", "Hello", "regards", "attached", "the", "and",
                                "meeting", "tomorrow", "invoice", "please", "Re:", "Fwd:", "report", "thanks"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) {
    s += "From: user" + std::to_string(rng() % 50) + "@example.org\r\nSubject: ";
    for (int i = 0; i < 6; ++i) s += std::string(words[rng() % 16]) + " ";
    s += "\r\n\r\n";
    for (int i = 0, n = int(rng() % 120); i < n; ++i) s += std::string(words[rng() % 16]) + ((rng() % 9) ? " " : "\r\n");
    s += "\r\n.\r\n";
  }
  s.resize(size);
  return s;
}

fs::path MakeThreadTree(const ScratchDir& dir) {
  fs::path src = dir / "src";
  WriteFile(src / "empty.msg", "");
  WriteFile(src / "small.txt", MailText(1000, 1));
  WriteFile(src / "one_block.msg", MailText(kBlock, 2));
  WriteFile(src / "block_and_a_byte.msg", MailText(kBlock + 1, 3));
  WriteFile(src / "many_blocks.msg", MailText(5 * kBlock + 12345, 4));
  WriteFile(src / "noise.bin", Noise(2 * kBlock + 777, 5));
  WriteFile(src / "zeros.bin", std::string(4 * kBlock, '\0'));
  // A run of small files, some empty, which the workers take whole, ahead of the writer.
  for (int i = 0; i < 150; ++i) {
    char name[24];  // room for any int, as the compiler cannot tell i stays below 1000
    std::snprintf(name, sizeof name, "s%03d.txt", i);
    const size_t size = i % 17 == 0 ? 0 : i % 5 == 4 ? 20 + i : 4200 + (i * 397) % 6000;
    WriteFile(src / name, MailText(size, 100 + i));
  }
  // No folders: they are stamped with the time of archiving.
  return src;
}

// Everything the component tells its handlers, in order.
struct Recorder {
  std::vector<std::string> lines;
  std::function<void(const std::string& name, TZipProgressPhase phase, double progress, bool& cancel)> onFile;
  TZipAction failureAnswer = TZipAction::fxaIgnore;
  std::function<void()> onFailure;  // before the answer is given
  bool diskFullCancel = false;

  void Attach(TZipArchiver& a) {
    a.OnOverallProgress = [this](TZipArchiver*, double p, TZipProcessOperation, TZipProgressPhase ph, bool&) {
      lines.push_back("overall " + std::to_string(int(ph)) + " " + std::to_string(p));
    };
    a.OnFileProgress = [this](TZipArchiver*, const std::wstring& name, double p, TZipProcessOperation,
                              TZipProgressPhase ph, bool& cancel) {
      std::string file = P(name).filename().string();
      lines.push_back("file " + file + " " + std::to_string(int(ph)) + " " + std::to_string(p));
      if (onFile) onFile(file, ph, p, cancel);
    };
    a.OnProcessFileFailure = [this](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int native, int,
                                    const std::wstring& text, TZipAction& action) {
      lines.push_back("failure " + P(name).filename().string() + " " + std::to_string(native) + " " +
                      WideToUtf8(text));
      if (onFailure) onFailure();
      action = failureAnswer;
    };
    a.OnDiskFull = [this](TZipArchiver*, int, const std::wstring&, bool& cancel) {
      lines.push_back("disk full");
      cancel = diskFullCancel;
    };
  }
};

struct Outcome {
  std::vector<std::string> events;
  std::string error;  // what escaped AddFiles
  bool exists = false;
  std::string bytes;
  std::vector<std::wstring> grown;
};

// Adds `src` with `threads` compression threads, arranged by `arrange`.
Outcome AddWith(int threads, const fs::path& src, const fs::path& archive,
                const std::function<void(TZipArchiver&, FaultFs&, Recorder&)>& arrange = {}) {
  fs::remove(archive);
  FaultFs faults;
  TZipArchiver a(faults);
  ApplyProgramSettings(a);
  a.CompressionThreads = threads;
  Recorder rec;
  rec.Attach(a);
  if (arrange) arrange(a, faults, rec);
  Outcome out;
  try {
    a.FileName = W(archive);
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(src);
    a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    a.CloseArchive();
  } catch (const EZipException& e) {
    out.error = WideToUtf8(e.Message());
  } catch (const std::exception& e) {
    out.error = std::string("other: ") + e.what();
  }
  a.CloseArchive();
  out.grown = a.GrownFiles();
  out.events = rec.lines;
  out.exists = fs::exists(archive);
  if (out.exists) out.bytes = ReadFile(archive);
  return out;
}

TEST(ZipThreads, ArchiveBytesAreTheSameForAnyThreadCount) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  Outcome one = AddWith(1, src, dir / "t1.zip");
  ASSERT_TRUE(one.error.empty()) << one.error;
  ASSERT_TRUE(TestArchive(dir / "t1.zip").empty());
  ASSERT_TRUE(ExtractTree(dir / "t1.zip", dir / "out").empty());
  EXPECT_EQ(TreeOf(dir / "out"), TreeOf(src));
  for (int threads : {2, 3, 4, 8}) {
    SCOPED_TRACE(threads);
    Outcome many = AddWith(threads, src, dir / ("t" + std::to_string(threads) + ".zip"));
    EXPECT_TRUE(many.error.empty()) << many.error;
    EXPECT_EQ(many.events, one.events);
    EXPECT_TRUE(many.bytes == one.bytes) << "archives differ";
  }
}

// The compressed size of `data` as one continuous stream of the engine's compressor, flushed at
// every block the way a single compressor would write it.
size_t ContinuousDeflateSize(const std::string& data) {
  isal_zstream z{};
  isal_deflate_init(&z);
  std::vector<uint8_t> levelBuffer(ISAL_DEF_LVL3_DEFAULT);
  z.level = kIsalLevel;
  z.level_buf = levelBuffer.data();
  z.level_buf_size = static_cast<uint32_t>(levelBuffer.size());
  std::vector<uint8_t> out(data.size() + data.size() / 8 + 4096);
  z.next_out = out.data();
  z.avail_out = static_cast<uint32_t>(out.size());
  for (size_t at = 0; at < data.size(); at += kBlock) {
    size_t n = std::min(kBlock, data.size() - at);
    z.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(data.data() + at));
    z.avail_in = static_cast<uint32_t>(n);
    z.end_of_stream = at + n >= data.size();
    z.flush = z.end_of_stream ? NO_FLUSH : SYNC_FLUSH;
    EXPECT_EQ(isal_deflate(&z), COMP_OK);
    EXPECT_EQ(z.avail_in, 0u);
  }
  return out.size() - z.avail_out;
}

TEST(ZipThreads, BlocksCompressWithinOnePercentOfOneStream) {
  ScratchDir dir;
  const std::string text = MailText(12 * kBlock + 999, 7);
  WriteFile(dir / "src/mail.msg", text);
  ASSERT_TRUE(AddWith(4, dir / "src", dir / "m.zip").error.empty());
  ProgramArchiver a;
  a.FileName = W(dir / "m.zip");
  a.OpenArchive(kModeReadDenyNone);
  ASSERT_EQ(a.Entries().Count(), 1u);
  const double ours = double(a.Entries()[0].Zip64ExtInfo.compSize);
  a.CloseArchive();
  const double continuous = double(ContinuousDeflateSize(text));
  EXPECT_LT(ours, continuous * 1.01) << ours << " against " << continuous;
  EXPECT_LT(ours, text.size() * 0.6);  // it did compress
}

// Cancels and failures in the middle of a multi-block file, and disk full on the way, end
// the same way with several threads as with one: the same events, the same archive or none.
TEST(ZipThreads, CancelAndFailuresMidFileBehaveAsWithOneThread) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  using Arrange = std::function<void(TZipArchiver&, FaultFs&, Recorder&)>;
  using Events = std::vector<std::string>;
  auto count = [](const Events& events, const std::string& prefix) {
    return std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  };
  // Runs `act` at the `nth` block of the multi-block file, before it is read.
  auto atBlock = [](int nth, std::function<void(FaultFs&, Recorder&, bool& cancel)> act) -> Arrange {
    return [nth, act](TZipArchiver&, FaultFs& f, Recorder& rec) {
      auto seen = std::make_shared<int>(0);
      rec.onFile = [nth, act, seen, &f, &rec](const std::string& name, TZipProgressPhase ph, double, bool& cancel) {
        if (name == "many_blocks.msg" && ph == TZipProgressPhase::ppProcess && ++*seen == nth) act(f, rec, cancel);
      };
    };
  };
  auto cancel = [](FaultFs&, Recorder&, bool& c) { c = true; };
  auto diskFull = [](bool cancelIt) {
    return [cancelIt](FaultFs& f, Recorder& rec, bool&) {
      f.shortWrites = 2;
      rec.diskFullCancel = cancelIt;
    };
  };
  struct Row {
    const char* name;
    Arrange arrange;
    std::function<bool(const Events&)> happened;  // the fault came where it was meant to
  };
  const Row rows[] = {
      {"cancel at the first block", atBlock(1, cancel),
       [&](const Events& e) { return count(e, "file many_blocks.msg 1") == 1 && count(e, "file many_blocks.msg 2") == 0; }},
      {"cancel at the fourth block", atBlock(4, cancel),
       [&](const Events& e) { return count(e, "file many_blocks.msg 1") == 4 && count(e, "file many_blocks.msg 2") == 0; }},
      {"source shorter than its size, ignored",
       [](TZipArchiver&, FaultFs& f, Recorder&) {
         f.faultySource = L"many_blocks.msg";
         f.sourceSize = 9 * kBlock;
       },
       [&](const Events& e) { return count(e, "failure many_blocks.msg 34") == 1 && count(e, "file many_blocks.msg 1") == 6; }},
      {"source shorter than its size, aborted",
       [](TZipArchiver&, FaultFs& f, Recorder& rec) {
         f.faultySource = L"many_blocks.msg";
         f.sourceSize = 9 * kBlock;
         rec.failureAnswer = TZipAction::fxaAbort;
       },
       [&](const Events& e) { return count(e, "failure many_blocks.msg 34") == 1; }},
      {"short reads",
       [](TZipArchiver&, FaultFs& f, Recorder&) {
         f.faultySource = L"noise.bin";
         f.shortSourceReads = true;
       },
       [&](const Events& e) { return count(e, "failure noise.bin 34") == 1; }},
      {"disk full mid-file, retried", atBlock(3, diskFull(false)),
       [&](const Events& e) { return count(e, "disk full") == 2 && count(e, "file many_blocks.msg 2") == 1; }},
      {"disk full mid-file, cancelled", atBlock(3, diskFull(true)),
       [&](const Events& e) { return count(e, "disk full") == 1 && count(e, "file many_blocks.msg 2") == 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Outcome one = AddWith(1, src, dir / "c1.zip", row.arrange);
    Outcome four = AddWith(4, src, dir / "c4.zip", row.arrange);
    EXPECT_TRUE(row.happened(one.events)) << ::testing::PrintToString(one.events);
    EXPECT_EQ(four.events, one.events);
    EXPECT_EQ(four.error, one.error);
    EXPECT_EQ(four.exists, one.exists);
    EXPECT_TRUE(four.bytes == one.bytes) << "archives differ";
  }
}

// The same in the middle of a run of small files, which several threads read and deflate ahead
// of the writer: what was done ahead is thrown away, and a file that cannot be read fails at
// its own turn, is read again on a retry, and is not failed for having been busy earlier.
TEST(ZipThreads, CancelAndFailuresAmongSmallFilesBehaveAsWithOneThread) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  using Arrange = std::function<void(TZipArchiver&, FaultFs&, Recorder&)>;
  using Events = std::vector<std::string>;
  auto has = [](const Events& events, const std::string& line) {
    return std::find(events.begin(), events.end(), line) != events.end();
  };
  auto count = [](const Events& events, const std::string& prefix) {
    return std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  };
  // Runs `act` when the file event `phase` of `file` fires.
  auto at = [](std::string file, TZipProgressPhase phase, std::function<void(FaultFs&, Recorder&, bool& cancel)> act) {
    return [file, phase, act](TZipArchiver&, FaultFs& f, Recorder& rec) {
      rec.onFile = [file, phase, act, &f, &rec](const std::string& name, TZipProgressPhase ph, double, bool& cancel) {
        if (name == file && ph == phase) act(f, rec, cancel);
      };
    };
  };
  auto cancel = [](FaultFs&, Recorder&, bool& c) { c = true; };
  auto locked = [](TZipAction answer) -> Arrange {
    return [answer](TZipArchiver&, FaultFs& f, Recorder& rec) {
      f.SetLockedSource(L"s060.txt");
      rec.failureAnswer = answer;
      // A retry finds the file free again and must read it anew.
      if (answer == TZipAction::fxaRetry) rec.onFailure = [&f] { f.SetLockedSource(L""); };
    };
  };
  const auto start = TZipProgressPhase::ppStart, process = TZipProgressPhase::ppProcess;
  struct Row {
    const char* name;
    Arrange arrange;
    std::function<bool(const Events&)> happened;
  };
  const Row rows[] = {
      {"cancel as a small file starts", at("s060.txt", start, cancel),
       [&](const Events& e) { return has(e, "file s060.txt 0 0.000000") && count(e, "file s060.txt 1") == 0; }},
      {"cancel during a small file", at("s060.txt", process, cancel),
       [&](const Events& e) { return count(e, "file s060.txt 1") == 1 && count(e, "file s060.txt 2") == 0; }},
      {"locked file ignored", locked(TZipAction::fxaIgnore),
       [&](const Events& e) { return count(e, "failure s060.txt 33") == 1 && count(e, "file s060.txt 2") == 0; }},
      {"locked file aborted", locked(TZipAction::fxaAbort),
       [&](const Events& e) { return count(e, "failure s060.txt 33") == 1 && count(e, "file s060.txt 2") == 0; }},
      {"locked file retried", locked(TZipAction::fxaRetry),
       [&](const Events& e) { return count(e, "failure s060.txt 33") == 1 && count(e, "file s060.txt 2") == 1; }},
      {"file busy until its turn",
       [&](TZipArchiver& a, FaultFs& f, Recorder& rec) {
         f.SetLockedSource(L"s060.txt");
         at("s060.txt", start, [](FaultFs& faults, Recorder&, bool&) { faults.SetLockedSource(L""); })(a, f, rec);
       },
       [&](const Events& e) { return count(e, "failure") == 0 && count(e, "file s060.txt 2") == 1; }},
      {"small file shorter than its size",
       [](TZipArchiver&, FaultFs& f, Recorder&) {
         f.faultySource = L"s061.txt";
         f.sourceSize = 7000;
       },
       [&](const Events& e) { return count(e, "failure s061.txt 34") == 1 && count(e, "file s061.txt 2") == 0; }},
      {"disk full among small files, retried",
       at("s070.txt", process, [](FaultFs& f, Recorder& rec, bool&) {
         f.shortWrites = 2;
         rec.diskFullCancel = false;
       }),
       [&](const Events& e) { return count(e, "disk full") == 2 && count(e, "file s070.txt 2") == 1; }},
      {"disk full among small files, cancelled",
       at("s070.txt", process, [](FaultFs& f, Recorder& rec, bool&) {
         f.shortWrites = 2;
         rec.diskFullCancel = true;
       }),
       // Small writes are gathered and reach the disk a little later, so the disk may fill
       // after s070 is done; the run ends there all the same.
       [&](const Events& e) {
         auto full = std::find(e.begin(), e.end(), "disk full");
         return count(e, "disk full") == 1 && std::find(e.begin(), full, "file s070.txt 1 0.000000") != full &&
                std::none_of(full, e.end(), [](const std::string& line) { return line.rfind("file ", 0) == 0; });
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Outcome one = AddWith(1, src, dir / "c1.zip", row.arrange);
    EXPECT_TRUE(row.happened(one.events)) << ::testing::PrintToString(one.events);
    for (int threads : {2, 4}) {
      SCOPED_TRACE(threads);
      Outcome many = AddWith(threads, src, dir / "c4.zip", row.arrange);
      EXPECT_EQ(many.events, one.events);
      EXPECT_EQ(many.error, one.error);
      EXPECT_EQ(many.exists, one.exists);
      EXPECT_TRUE(many.bytes == one.bytes) << "archives differ";
    }
  }
}

// A small file read ahead without fault is written from that reading and not opened again:
// locked and rewritten by its start event, it still goes in as it was, with no failure.
TEST(ZipThreads, ASmallFileReadAheadIsWrittenAsRead) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  const std::string before = ReadFile(src / "s060.txt");
  Outcome many = AddWith(4, src, dir / "a.zip", [&](TZipArchiver&, FaultFs& f, Recorder& rec) {
    rec.onFile = [&](const std::string& name, TZipProgressPhase phase, double, bool&) {
      if (name != "s060.txt" || phase != TZipProgressPhase::ppStart) return;
      f.SetLockedSource(L"s060.txt");
      WriteFile(src / "s060.txt", std::string(before.size(), 'x'));
    };
  });
  EXPECT_TRUE(many.error.empty()) << many.error;
  EXPECT_EQ(std::count(many.events.begin(), many.events.end(), "file s060.txt 2 100.000000"), 1);
  for (const std::string& e : many.events) EXPECT_NE(e.rfind("failure", 0), 0u) << e;
  ASSERT_TRUE(ExtractTree(dir / "a.zip", dir / "out").empty());
  EXPECT_EQ(ReadFile(dir / "out/s060.txt"), before);
}

// A fault that is not the engine's own, thrown where the workers read and compress, ends the
// add like any error of the caller's thread: rolled back, raised to the caller, the program
// still running, and the same with one thread as with several.
TEST(ZipThreads, AnExceptionOnAWorkerEndsTheAddAsOnOneThread) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  for (const wchar_t* file : {L"s060.txt", L"many_blocks.msg"}) {
    SCOPED_TRACE(WideToUtf8(file));
    auto arrange = [file](TZipArchiver&, FaultFs& f, Recorder&) {
      f.faultySource = file;
      f.throwOnSourceRead = "device gone";
    };
    Outcome one = AddWith(1, src, dir / "e1.zip", arrange);
    EXPECT_EQ(one.error, "other: device gone");
    for (int threads : {2, 4}) {
      SCOPED_TRACE(threads);
      Outcome many = AddWith(threads, src, dir / "e4.zip", arrange);
      EXPECT_EQ(many.error, one.error);
      EXPECT_EQ(many.events, one.events);
      EXPECT_EQ(many.exists, one.exists);
      EXPECT_TRUE(many.bytes == one.bytes) << "archives differ";
    }
  }
}

// The system refuses the third worker: the two already running are stopped and joined, and the
// refusal reaches the caller with the system's reason.
TEST(ZipThreads, AWorkerThatCannotStartEndsThePoolCleanly) {
  int started = 0;
  auto ended = std::make_shared<std::atomic<int>>(0);
  ThreadStarter refuseThird = [&](std::function<void()> work) {
    if (++started == 3) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread([work, ended] {
      work();
      ++*ended;
    });
  };
  try {
    DeflatePool pool(4, refuseThird);
    ADD_FAILURE() << "the pool started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot start a compression thread"), std::string::npos) << e.what();
  }
  EXPECT_EQ(started, 3);
  EXPECT_EQ(ended->load(), 2);
}

// A file that grows while it is read keeps the size it had when opened, and is named, with
// one thread as with several; one that did not grow is not.
TEST(ZipThreads, AFileThatGrowsWhileReadIsNamed) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  const std::string before = ReadFile(src / "many_blocks.msg");
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    WriteFile(src / "many_blocks.msg", before);
    Outcome out = AddWith(threads, src, dir / "g.zip", [&](TZipArchiver& a, FaultFs&, Recorder& rec) {
      // The program's own setting opens sources without sharing: on Windows nobody could write.
      a.Options.ShareMode = TZipShareMode::smShareDenyNone;
      rec.onFile = [&](const std::string& name, TZipProgressPhase ph, double p, bool&) {
        if (name == "many_blocks.msg" && ph == TZipProgressPhase::ppProcess && p == 0) {
          std::ofstream(src / "many_blocks.msg", std::ios::binary | std::ios::app) << "new mail arrived\r\n";
        }
      };
    });
    EXPECT_TRUE(out.error.empty()) << out.error;
    ASSERT_EQ(out.grown.size(), 1u);
    EXPECT_EQ(P(out.grown[0]).filename().string(), "many_blocks.msg");
    fs::remove_all(dir / "out");
    ASSERT_TRUE(ExtractTree(dir / "g.zip", dir / "out").empty());
    EXPECT_TRUE(ReadFile(dir / "out/many_blocks.msg") == before);
  }
  WriteFile(src / "many_blocks.msg", before);
  EXPECT_TRUE(AddWith(4, src, dir / "g.zip").grown.empty());
}

// A large file read block by block on the workers, while it is being rewritten: each block is
// stored with the bytes that block's own read gave, and compressed so that it reads back so.
TEST(ZipThreads, AFileRewrittenWhileItsBlocksAreReadStillReadsBackAsRead) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  Outcome plain = AddWith(1, src, dir / "plain.zip");
  ASSERT_TRUE(plain.error.empty()) << plain.error;
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Outcome out = AddWith(threads, src, dir / "c.zip", [](TZipArchiver&, FaultFs& f, Recorder&) {
      f.faultySource = L"many_blocks.msg";
      f.changingSource = true;
    });
    EXPECT_TRUE(out.error.empty()) << out.error;
    EXPECT_TRUE(TestArchive(dir / "c.zip").empty());
    fs::remove_all(dir / "out");
    ASSERT_TRUE(ExtractTree(dir / "c.zip", dir / "out").empty());
    EXPECT_EQ(TreeOf(dir / "out"), TreeOf(src));
    EXPECT_TRUE(out.bytes == plain.bytes) << "archives differ";
  }
}

struct Tested {
  std::vector<std::string> events;
  std::string error;
};

// Tests `archive` with `threads` threads, with the caller's handlers as arranged.
Tested TestWith(int threads, const fs::path& archive, const std::function<void(Recorder&)>& arrange = {}) {
  ProgramArchiver a;
  a.CompressionThreads = threads;
  Recorder rec;
  rec.Attach(a);
  if (arrange) arrange(rec);
  Tested out;
  try {
    a.FileName = W(archive);
    a.OpenArchive(kModeReadDenyNone);
    a.TestFiles(L"*.*", kDefaultSearchAttr, L"");
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  a.CloseArchive();
  out.events = rec.lines;
  return out;
}

// Flips a byte in the middle of `member`'s stored data.
void DamageMiddleOf(const fs::path& archive, const std::string& member) {
  ProgramArchiver a;
  a.FileName = W(archive);
  a.OpenArchive(kModeReadDenyNone);
  uint64_t at = 0;
  for (const TDirItem& e : a.Entries())
    if (e.Name == Utf8ToWide(member))
      at = e.LocalHeaderOffset() + kLocalHeaderSize + e.CentralDir.nameLength + e.CompressedSize() / 2;
  a.CloseArchive();
  ASSERT_NE(at, 0u);
  std::vector<uint8_t> bytes = ReadBytes(archive);
  // Past the local header's extra fields: the Unicode name field is 2n + 12 bytes.
  at += 12 + 2 * member.size();
  ASSERT_LT(at, bytes.size());
  bytes[at] ^= 0x5A;
  WriteFile(archive, std::string(bytes.begin(), bytes.end()));
}

// Gives `member` another CRC in the central directory: its data still inflates, but does not sum
// to what the directory says.
void WrongCrcOf(const fs::path& archive, const std::string& member) {
  std::vector<uint8_t> bytes = ReadBytes(archive);
  const std::string needle = member;
  size_t found = 0;
  for (size_t at = 46; at + needle.size() <= bytes.size(); ++at) {
    if (std::memcmp(bytes.data() + at, needle.data(), needle.size()) != 0) continue;
    const uint8_t* head = bytes.data() + at - 46;
    if (head[0] == 0x50 && head[1] == 0x4B && head[2] == 0x01 && head[3] == 0x02) found = at - 46;
  }
  ASSERT_NE(found, 0u);
  bytes[found + 16] ^= 0x01;
  WriteFile(archive, std::string(bytes.begin(), bytes.end()));
}

// The test reads members back on the workers, yet tells its handlers the same things, in the
// same order, as on one thread: progress, failures and their answers, a cancel.
TEST(ZipThreads, TestingGivesTheSameEventsOnAnyThreadCount) {
  ScratchDir dir;
  fs::path src = MakeThreadTree(dir);
  ASSERT_TRUE(AddWith(4, src, dir / "v.zip").error.empty());
  fs::copy_file(dir / "v.zip", dir / "bad.zip");
  DamageMiddleOf(dir / "bad.zip", "many_blocks.msg");
  DamageMiddleOf(dir / "bad.zip", "s077.txt");
  fs::copy_file(dir / "v.zip", dir / "crc.zip");
  WrongCrcOf(dir / "crc.zip", "many_blocks.msg");
  using Arrange = std::function<void(Recorder&)>;
  auto count = [](const std::vector<std::string>& events, const std::string& prefix) {
    return std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  };
  struct Row {
    const char* name;
    const char* archive;
    Arrange arrange;
    std::function<bool(const std::vector<std::string>&)> happened;
  };
  const Row rows[] = {
      {"intact", "v.zip", {}, [&](const auto& e) { return count(e, "failure") == 0 && count(e, "file s149.txt 2") == 1; }},
      {"damaged members ignored", "bad.zip", {},
       [&](const auto& e) { return count(e, "failure many_blocks.msg") == 1 && count(e, "failure s077.txt") == 1; }},
      {"large member with a wrong CRC", "crc.zip", {},
       [&](const auto& e) { return count(e, "failure") == 1 && count(e, "failure many_blocks.msg") == 1; }},
      {"damaged member aborted", "bad.zip", [](Recorder& r) { r.failureAnswer = TZipAction::fxaAbort; },
       [&](const auto& e) { return count(e, "failure") == 1 && count(e, "overall 2") == 0; }},
      {"damaged member retried once", "bad.zip",
       [](Recorder& r) {
         r.failureAnswer = TZipAction::fxaRetry;
         auto calls = std::make_shared<int>(0);
         r.onFailure = [&r, calls] { r.failureAnswer = ++*calls % 2 == 0 ? TZipAction::fxaIgnore : TZipAction::fxaRetry; };
       },
       [&](const auto& e) { return count(e, "failure s077.txt") == 2; }},
      {"cancelled in a large member", "v.zip",
       [](Recorder& r) {
         auto seen = std::make_shared<int>(0);
         r.onFile = [seen](const std::string& name, TZipProgressPhase ph, double, bool& cancel) {
           if (name == "many_blocks.msg" && ph == TZipProgressPhase::ppProcess && ++*seen == 2) cancel = true;
         };
       },
       [&](const auto& e) { return count(e, "file many_blocks.msg 2") == 0 && count(e, "file s149.txt") == 0; }},
      {"cancelled among small members", "v.zip",
       [](Recorder& r) {
         r.onFile = [](const std::string& name, TZipProgressPhase ph, double, bool& cancel) {
           if (name == "s080.txt" && ph == TZipProgressPhase::ppStart) cancel = true;
         };
       },
       [&](const auto& e) { return count(e, "file s080.txt 0") == 1 && count(e, "file s080.txt 1") == 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Tested one = TestWith(1, dir / row.archive, row.arrange);
    EXPECT_TRUE(row.happened(one.events)) << ::testing::PrintToString(one.events);
    for (int threads : {2, 4}) {
      SCOPED_TRACE(threads);
      Tested many = TestWith(threads, dir / row.archive, row.arrange);
      EXPECT_EQ(many.error, one.error);
      EXPECT_EQ(many.events, one.events);
    }
  }
}

}  // namespace
}  // namespace brv::zip::test
