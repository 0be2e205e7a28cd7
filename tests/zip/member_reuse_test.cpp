// An add that copies compressed data from the previous archive of the same folder writes the
// same archive as one that compresses everything: for every kind of change to the files, and
// for every kind of previous archive, sound or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>

#include "test_support.hpp"
#include "zip/crc32.hpp"
#include "zip/member_reuse.hpp"
#include "zip/strong_hash.hpp"

namespace brv::zip::test {
namespace {

constexpr size_t kBlock = 0x80000;
// Bytes of the reuse field before its block records, and of each record.
constexpr size_t kHead = 7;
constexpr size_t kRecord = 40;

// Text that deflates about as mail does, different for each seed.
std::string MailText(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  static const char* words[] = {"Subject: ", "Re: ", "backup ", "mailbox ", "Hello ", "again ", "From: ",
                                "someone@example.org ", "\r\n", "thanks ", "regards ", "The Bat! "};
  std::string text;
  while (text.size() < size) text += words[rng() % 12] + std::to_string(rng() % 1000) + " ";
  text.resize(size);
  return text;
}

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

void MakeTree(const fs::path& src) {
  WriteFile(src / "mail/inbox.tbb", MailText(3 * kBlock + 12345, 1));  // four blocks
  WriteFile(src / "mail/outbox.tbb", MailText(2 * kBlock, 2));        // exactly two blocks
  WriteFile(src / "prog/app.exe", Noise(kBlock + 1000, 3));            // incompressible, two blocks
  for (int i = 0; i < 30; ++i) WriteFile(src / ("mail/msgs/" + std::to_string(i) + ".msg"), MailText(200 + i * 900, 10 + i));
  WriteFile(src / "top.txt", "top");
  WriteFile(src / "empty.txt", "");
  fs::create_directories(src / "empty/inner");
}

struct Packed {
  std::vector<uint8_t> bytes;
  uint64_t reused = 0;
  std::vector<std::wstring> refused;
  std::vector<Failure> failures;
};

Packed Pack(const fs::path& archive, const fs::path& src, const fs::path& previous, int threads = 0,
            const std::function<void(TZipArchiver&)>& setUp = {}, IFileSystem* fileSystem = nullptr) {
  Packed p;
  {
    TZipArchiver a(fileSystem ? *fileSystem : PlatformFileSystem());
    ApplyProgramSettings(a);
    if (threads > 0) a.CompressionThreads = threads;
    a.KeepReuseRecords = true;
    if (!previous.empty()) a.ReuseFrom = W(previous);
    a.OnProcessFileFailure = [&p](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int native, int code,
                                  const std::wstring& message, TZipAction& action) {
      p.failures.push_back({name, native, code, message});
      action = TZipAction::fxaIgnore;
    };
    if (setUp) setUp(a);
    a.FileName = W(archive);
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(src);
    a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    p.reused = a.ReusedBytes();
    p.refused = a.ReuseRefused();
    a.CloseArchive();
  }
  p.bytes = ReadBytes(archive);
  return p;
}

// What two backups of the same files must agree on: every file's local header, name, extra
// fields and data, and its central record. Folders carry the time they were listed at.
std::vector<std::string> FileMembers(const fs::path& archive) {
  std::vector<std::string> members;
  ProgramArchiver a;
  a.FileName = W(archive);
  a.OpenArchive(kModeReadDenyNone);
  const std::vector<uint8_t> bytes = ReadBytes(archive);
  for (const TDirItem& item : a.Entries()) {
    if (item.IsFolder()) continue;
    const size_t h = item.LocalHeaderOffset();
    const size_t end = h + 30 + U16At(bytes, h + 26) + U16At(bytes, h + 28) + item.CompressedSize();
    std::string m(bytes.begin() + h, bytes.begin() + std::min(end, bytes.size()));
    m += "|" + std::to_string(item.CentralDir.crc32) + "|" + std::to_string(item.CentralDir.externalAttr);
    for (const auto& f : item.ExtraFields()) m += "|" + std::to_string(f.headerID) + ":" + std::string(f.pData.begin(), f.pData.end());
    members.push_back(std::move(m));
  }
  a.CloseArchive();
  return members;
}

// Offset of the local header of the member named `name`: the first place the name stands.
size_t LocalHeaderOf(const std::vector<uint8_t>& zip, const std::string& name) {
  const size_t at = FindBytes(zip, name);
  return at == std::string::npos ? at : at - 30;
}

size_t DataOf(const std::vector<uint8_t>& zip, const std::string& name) {
  const size_t h = LocalHeaderOf(zip, name);
  return h + 30 + U16At(zip, h + 26) + U16At(zip, h + 28);
}

// Offset of the reuse field's data in the central header of `name`.
size_t ReuseFieldOf(const std::vector<uint8_t>& zip, const std::string& name) {
  const size_t local = FindBytes(zip, name);
  const size_t central = FindBytes(zip, name, local + 1) - 46;
  size_t at = central + 46 + U16At(zip, central + 28);
  const size_t end = at + U16At(zip, central + 30);
  while (at + 4 <= end) {
    if (U16At(zip, at) == kReuseFieldId) return at + 4;
    at += 4 + U16At(zip, at + 2);
  }
  return std::string::npos;
}

void Put32(std::vector<uint8_t>& z, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) z[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Save(const fs::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void KeepTime(const fs::path& file, const std::function<void()>& change) {
  const auto time = fs::last_write_time(file);
  change();
  fs::last_write_time(file, time);
}

std::string Content(const fs::path& file) { return ReadFile(file); }

struct ChangeCase {
  const char* what;
  // Changes the tree, or the previous archive, between the two backups.
  std::function<void(const fs::path& src, const fs::path& previous)> change;
  // Bytes the repeat backup may take over at least; everything that did not change.
  uint64_t minReused;
  bool noneReused = false;  // nothing may be taken over
};

uint64_t TreeBytes(const fs::path& src) {
  uint64_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(src))
    if (e.is_regular_file()) n += e.file_size();
  return n;
}

TEST(MemberReuse, RepeatBackupWritesTheSameArchiveAsAFreshOne) {
  const fs::path inbox = "mail/inbox.tbb";
  const ChangeCase cases[] = {
      {"unchanged", [](const fs::path&, const fs::path&) {}, 0 /* set below: all */},
      {"touched",
       [&](const fs::path& src, const fs::path&) {
         for (const char* f : {"mail/inbox.tbb", "mail/msgs/3.msg", "top.txt"})
           fs::last_write_time(src / f, fs::last_write_time(src / f) + std::chrono::hours(3));
       },
       3 * kBlock},
      {"one byte changed in place, same size and time, small file",
       [](const fs::path& src, const fs::path&) {
         KeepTime(src / "mail/msgs/7.msg", [&] {
           std::string s = Content(src / "mail/msgs/7.msg");
           s[100] ^= 1;
           WriteFile(src / "mail/msgs/7.msg", s);
         });
       },
       3 * kBlock},
      {"one byte changed in place, same size and time, third block of a large file",
       [&](const fs::path& src, const fs::path&) {
         KeepTime(src / inbox, [&] {
           std::string s = Content(src / inbox);
           s[2 * kBlock + 10] = s[2 * kBlock + 10] == 'x' ? 'y' : 'x';
           WriteFile(src / inbox, s);
         });
       },
       2 * kBlock + 2 * kBlock},
      // The next block's bytes stay, but its dictionary, the end of this one, changes.
      {"the end of a large file's second block rewritten in place, same size and time",
       [&](const fs::path& src, const fs::path&) {
         KeepTime(src / inbox, [&] {
           std::string s = Content(src / inbox);
           s.replace(2 * kBlock - 32768, 32768, Noise(32768, 55));
           WriteFile(src / inbox, s);
         });
       },
       kBlock + 2 * kBlock},
      {"appended",
       [&](const fs::path& src, const fs::path&) {
         WriteFile(src / inbox, Content(src / inbox) + MailText(kBlock + 5000, 99));
         WriteFile(src / "mail/outbox.tbb", Content(src / "mail/outbox.tbb") + "one more message\r\n");
       },
       3 * kBlock + kBlock},
      {"truncated",
       [&](const fs::path& src, const fs::path&) { WriteFile(src / inbox, Content(src / inbox).substr(0, kBlock + 7)); },
       kBlock + 2 * kBlock},
      {"replaced",
       [&](const fs::path& src, const fs::path&) {
         WriteFile(src / inbox, MailText(3 * kBlock + 12345, 77));
         WriteFile(src / "mail/msgs/5.msg", MailText(4000, 78));
       },
       2 * kBlock},
      {"renamed",
       [&](const fs::path& src, const fs::path&) {
         fs::rename(src / inbox, src / "mail/inbox-old.tbb");
         fs::rename(src / "mail/msgs/9.msg", src / "mail/msgs/9b.msg");
       },
       2 * kBlock},
      {"previous archive missing", [](const fs::path&, const fs::path& prev) { fs::remove(prev); }, 0, true},
      {"previous archive is no archive", [](const fs::path&, const fs::path& prev) { WriteFile(prev, "not a zip"); }, 0, true},
      {"previous archive cut short",
       [](const fs::path&, const fs::path& prev) { fs::resize_file(prev, fs::file_size(prev) / 2); }, 0, true},
      {"previous archive's directory points past its data",
       [](const fs::path&, const fs::path& prev) {
         std::vector<uint8_t> z = ReadBytes(prev);
         const size_t end = z.size() - 22;
         Put32(z, end + 16, U32At(z, end + 16) + 7);
         Save(prev, z);
       },
       0},
      {"previous archive's block record lies about a length",
       [&](const fs::path&, const fs::path& prev) {
         std::vector<uint8_t> z = ReadBytes(prev);
         const size_t field = ReuseFieldOf(z, "mail/inbox.tbb");
         ASSERT_NE(field, std::string::npos);
         z[field + kHead + 4] ^= 0x40;  // the first block's compressed length
         Save(prev, z);
       },
       2 * kBlock},
      {"previous archive's record names another compressor",
       [&](const fs::path&, const fs::path& prev) {
         std::vector<uint8_t> z = ReadBytes(prev);
         const size_t field = ReuseFieldOf(z, "mail/inbox.tbb");
         ASSERT_NE(field, std::string::npos);
         z[field + 3] ^= 1;
         Save(prev, z);
       },
       2 * kBlock},
      {"previous archive made without records",
       [](const fs::path& src, const fs::path& prev) {
         fs::remove(prev);
         ASSERT_TRUE(AddTree(prev, src).empty());
       },
       0, true},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const fs::path src = dir / "src";
    MakeTree(src);
    const fs::path previous = dir / "previous.zip";
    ASSERT_TRUE(Pack(previous, src, {}).failures.empty());
    c.change(src, previous);
    const Packed reused = Pack(dir / "reused.zip", src, previous);
    const Packed fresh = Pack(dir / "fresh.zip", src, {});
    EXPECT_TRUE(reused.failures.empty());
    EXPECT_TRUE(fresh.failures.empty());
    EXPECT_EQ(fresh.reused, 0u);
    EXPECT_TRUE(FileMembers(dir / "reused.zip") == FileMembers(dir / "fresh.zip")) << "archives differ";
    EXPECT_EQ(reused.bytes.size(), fresh.bytes.size());
    EXPECT_TRUE(TestArchive(dir / "reused.zip").empty());
    const uint64_t all = TreeBytes(src);
    EXPECT_GE(reused.reused, std::string(c.what) == "unchanged" ? all : c.minReused);
    if (c.noneReused) {
      EXPECT_EQ(reused.reused, 0u);
    }
    EXPECT_LE(reused.reused, all);
    // The previous archive's own records carry into the new one: a third backup reuses as much.
    if (std::string(c.what) == "unchanged") {
      const Packed third = Pack(dir / "third.zip", src, dir / "reused.zip", 1);
      EXPECT_TRUE(FileMembers(dir / "third.zip") == FileMembers(dir / "fresh.zip"));
      EXPECT_EQ(third.reused, all);
    }
  }
}

// Copied blocks report their progress as compressed ones do: the window moves through a
// repeat backup the same way, only faster.
TEST(MemberReuse, CopiedDataFiresTheSameProgressEventsAsCompressedData) {
  ScratchDir dir;
  const fs::path src = dir / "src";
  MakeTree(src);
  ASSERT_TRUE(Pack(dir / "previous.zip", src, {}).failures.empty());
  // A file that keeps its first blocks and one that is new, beside the unchanged ones.
  WriteFile(src / "mail/inbox.tbb", Content(src / "mail/inbox.tbb") + MailText(kBlock, 4));
  WriteFile(src / "mail/new.tbb", MailText(kBlock * 2 + 5, 6));
  auto logEvents = [](std::vector<std::wstring>& log) {
    return [&log](TZipArchiver& a) {
      a.OnFileProgress = [&log](TZipArchiver*, const std::wstring& name, double progress, TZipProcessOperation,
                                TZipProgressPhase phase, bool&) {
        log.push_back(L"file " + name + L" " + std::to_wstring(int(phase)) + L" " + std::to_wstring(progress));
      };
      a.OnOverallProgress = [&log](TZipArchiver*, double progress, TZipProcessOperation, TZipProgressPhase phase,
                                   bool&) {
        log.push_back(L"overall " + std::to_wstring(int(phase)) + L" " + std::to_wstring(progress));
      };
    };
  };
  std::vector<std::wstring> reusedLog, freshLog;
  const Packed reused = Pack(dir / "reused.zip", src, dir / "previous.zip", 0, logEvents(reusedLog));
  Pack(dir / "fresh.zip", src, {}, 0, logEvents(freshLog));
  EXPECT_GT(reused.reused, 3 * kBlock);
  EXPECT_EQ(reusedLog, freshLog);
  // The large file's copied blocks show on their way, not only at its end.
  const std::wstring midway = L"inbox.tbb 1 " + std::to_wstring(100.0 * kBlock / (4 * kBlock + 12345));
  EXPECT_TRUE(std::any_of(reusedLog.begin(), reusedLog.end(), [&](const std::wstring& e) { return e.ends_with(midway); }))
      << "no progress within the file";
}

TEST(MemberReuse, ReuseFromTheArchiveBeingWrittenIsRefused) {
  ScratchDir dir;
  const fs::path src = dir / "src";
  MakeTree(src);
  ASSERT_TRUE(Pack(dir / "a.zip", src, {}).failures.empty());
  const Packed fresh = Pack(dir / "fresh.zip", src, {});
  const Packed same = Pack(dir / "a.zip", src, dir / "a.zip");
  EXPECT_EQ(same.reused, 0u);
  EXPECT_TRUE(FileMembers(dir / "a.zip") == FileMembers(dir / "fresh.zip"));
}

// Damage inside the compressed data keeps the CRCs in the records: the old bytes are inflated
// before they are taken, so the damaged member is compressed from the file, and named.
TEST(MemberReuse, DamagedDataTakenOverIsRefusedAndTheFileCompressed) {
  struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    const wchar_t* refused;  // the file named for it
    bool grow = false;  // the large file grows, so that its last block is compressed afresh
  };
  const Damage damages[] = {
      {"a flipped bit in a large member's data",
       [](std::vector<uint8_t>& z) { z[DataOf(z, "mail/inbox.tbb") + 1000] ^= 0x10; }, L"inbox.tbb"},
      {"a flipped bit in a small member's data", [](std::vector<uint8_t>& z) { z[DataOf(z, "mail/msgs/20.msg") + 5] ^= 0x10; },
       L"20.msg"},
      {"block lengths shifted against each other, their sum kept",
       [](std::vector<uint8_t>& z) {
         const size_t field = ReuseFieldOf(z, "mail/inbox.tbb");
         Put32(z, field + kHead + 4, U32At(z, field + kHead + 4) + 1);
         Put32(z, field + kHead + 3 * kRecord + 4, U32At(z, field + kHead + 3 * kRecord + 4) - 1);
       },
       L"inbox.tbb", true},
  };
  for (const Damage& d : damages) {
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::string(d.what) + ", threads " + std::to_string(threads));
      ScratchDir dir;
      const fs::path src = dir / "src";
      MakeTree(src);
      ASSERT_TRUE(Pack(dir / "previous.zip", src, {}).failures.empty());
      std::vector<uint8_t> z = ReadBytes(dir / "previous.zip");
      d.apply(z);
      Save(dir / "previous.zip", z);
      if (d.grow) WriteFile(src / "mail/inbox.tbb", Content(src / "mail/inbox.tbb") + MailText(kBlock, 5));
      const Packed reused = Pack(dir / "reused.zip", src, dir / "previous.zip", threads);
      Pack(dir / "fresh.zip", src, {}, threads);
      EXPECT_GT(reused.reused, 0u);
      EXPECT_TRUE(TestArchive(dir / "reused.zip").empty());
      EXPECT_TRUE(FileMembers(dir / "reused.zip") == FileMembers(dir / "fresh.zip")) << "archives differ";
      ASSERT_EQ(reused.refused.size(), 1u);
      EXPECT_TRUE(reused.refused[0].ends_with(d.refused)) << reused.refused[0];
    }
  }
}

// Changes `data` so that every `block` bytes of it keep their CRC-32, as someone who wanted
// other bytes taken for a file's would: a few bytes changed, four solved for the CRC.
std::string ForgeKeepingCrcs(std::string data, size_t block) {
  for (size_t at = 0; at < data.size(); at += block) {
    const size_t n = std::min(block, data.size() - at);
    if (n < 64) return {};
    char* p = data.data() + at;
    const uint32_t wanted = Crc32(p, n);
    for (size_t i = 0; i < 8; ++i) p[n / 2 + i] = "FORGED!!"[i];
    // The CRC is affine in the four solved bytes: solve for them over GF(2).
    char* solved = p + n / 3;
    std::memset(solved, 0, 4);
    const uint32_t base = Crc32(p, n);
    uint32_t columns[32];
    for (int bit = 0; bit < 32; ++bit) {
      solved[bit / 8] = static_cast<char>(1 << (bit % 8));
      columns[bit] = Crc32(p, n) ^ base;
      solved[bit / 8] = 0;
    }
    // Equation r: bit r of the CRC's change; bits 0-31 its coefficients, bit 32 the result.
    uint64_t rows[32] = {};
    for (int r = 0; r < 32; ++r) {
      for (int c = 0; c < 32; ++c)
        if (columns[c] >> r & 1) rows[r] |= uint64_t{1} << c;
      rows[r] |= uint64_t((wanted ^ base) >> r & 1) << 32;
    }
    for (int c = 0; c < 32; ++c) {
      int pivot = c;
      while (pivot < 32 && !(rows[pivot] >> c & 1)) ++pivot;
      if (pivot == 32) return {};  // not solvable at this place
      std::swap(rows[c], rows[pivot]);
      for (int o = 0; o < 32; ++o)
        if (o != c && (rows[o] >> c & 1)) rows[o] ^= rows[c];
    }
    uint32_t x = 0;
    for (int c = 0; c < 32; ++c) x |= uint32_t(rows[c] >> 32 & 1) << c;
    for (int i = 0; i < 4; ++i) solved[i] = static_cast<char>(x >> (8 * i));
    if (Crc32(p, n) != wanted) return {};
  }
  return data;
}

// A previous archive forged to the files' names, sizes, times and CRC-32s, with other bytes:
// with its own records, and with records that claim the files' SHA-256 as well. The new
// archive holds the files' bytes either way, and names the files whose old data was refused.
TEST(MemberReuse, AForgedPreviousArchiveLendsNoBytes) {
  const char* files[] = {"mail/msgs/12.msg", "mail/inbox.tbb"};  // one block; four blocks
  for (bool claimsTheFilesHashes : {false, true}) {
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::string(claimsTheFilesHashes ? "claims the files' hashes" : "its own hashes") + ", threads " +
                   std::to_string(threads));
      ScratchDir dir;
      const fs::path src = dir / "src";
      MakeTree(src);
      const fs::path forged = dir / "forged";
      fs::copy(src, forged, fs::copy_options::recursive);
      for (const char* f : files) {
        const std::string bytes = ForgeKeepingCrcs(Content(src / f), kBlock);
        ASSERT_EQ(bytes.size(), Content(src / f).size());
        ASSERT_NE(bytes, Content(src / f));
        WriteFile(forged / f, bytes);
        fs::last_write_time(forged / f, fs::last_write_time(src / f));
      }
      ASSERT_TRUE(Pack(dir / "previous.zip", forged, {}).failures.empty());
      std::vector<uint8_t> z = ReadBytes(dir / "previous.zip");
      if (claimsTheFilesHashes) {
        for (const char* f : files) {
          const std::string bytes = Content(src / f);
          const size_t field = ReuseFieldOf(z, f);
          ASSERT_NE(field, std::string::npos);
          for (size_t at = 0, i = 0; at < bytes.size(); at += kBlock, ++i) {
            const StrongHash hash = StrongHashOf(bytes.data() + at, std::min(kBlock, bytes.size() - at));
            std::copy(hash.begin(), hash.end(), z.begin() + field + kHead + i * kRecord + 8);
          }
        }
        Save(dir / "previous.zip", z);
      }
      const Packed reused = Pack(dir / "reused.zip", src, dir / "previous.zip", threads);
      EXPECT_TRUE(reused.failures.empty());
      EXPECT_GT(reused.reused, 0u);  // the other files' data is taken
      EXPECT_TRUE(TestArchive(dir / "reused.zip").empty());
      ASSERT_TRUE(ExtractTree(dir / "reused.zip", dir / "out").empty());
      for (const char* f : files) EXPECT_EQ(Content(dir / "out" / f), Content(src / f)) << f;
      EXPECT_EQ(TreeOf(dir / "out"), TreeOf(src));
      Pack(dir / "fresh.zip", src, {}, threads);
      EXPECT_TRUE(FileMembers(dir / "reused.zip") == FileMembers(dir / "fresh.zip")) << "archives differ";
      ASSERT_EQ(reused.refused.size(), 2u);
      std::vector<std::string> named;
      for (const std::wstring& r : reused.refused) named.push_back(P(r).filename().string());
      std::sort(named.begin(), named.end());
      EXPECT_EQ(named, (std::vector<std::string>{"12.msg", "inbox.tbb"}));
    }
  }
}

// The test that follows a repeat add checks the members copied whole by their bytes on the
// disk, which were proven as they were written: damage on the way to the disk still fails it.
TEST(MemberReuse, TheTestAfterARepeatFindsCopiedDataDamagedOnTheDisk) {
  const char* damaged[] = {nullptr, "mail/inbox.tbb", "mail/msgs/20.msg"};
  for (const char* name : damaged) {
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::string(name ? name : "nothing") + " damaged, threads " + std::to_string(threads));
      ScratchDir dir;
      const fs::path src = dir / "src";
      MakeTree(src);
      ASSERT_TRUE(Pack(dir / "previous.zip", src, {}).failures.empty());
      TZipArchiver a;
      ApplyProgramSettings(a);
      a.CompressionThreads = threads;
      a.KeepReuseRecords = true;
      a.ReuseFrom = W(dir / "previous.zip");
      a.FileName = W(dir / "new.zip");
      a.OpenArchive(kModeCreate);
      a.BaseDir = W(src);
      a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
      EXPECT_EQ(a.ReusedBytes(), TreeBytes(src));
      a.CloseArchive();
      if (name) {
        std::vector<uint8_t> z = ReadBytes(dir / "new.zip");
        z[DataOf(z, name) + 3] ^= 0x04;
        Save(dir / "new.zip", z);
      }
      EXPECT_EQ(a.TestArchiveFile(), name == nullptr);
      EXPECT_EQ(a.TestArchiveFile(), name == nullptr);  // and so does every later, full test
    }
  }
}

TEST(MemberReuse, CancelAndDiskFullInAReusedMemberBehaveAsWithoutReuse) {
  struct Fault {
    const char* what;
    std::function<void(TZipArchiver&, FaultFs&)> setUp;
  };
  const Fault faults[] = {
      {"cancel in the third block of a reused member",
       [](TZipArchiver& a, FaultFs&) {
         a.OnFileProgress = [n = 0](TZipArchiver*, const std::wstring& name, double, TZipProcessOperation,
                                    TZipProgressPhase phase, bool& cancel) mutable {
           if (phase == TZipProgressPhase::ppProcess && name.find(L"inbox.tbb") != std::wstring::npos && ++n == 3)
             cancel = true;
         };
       }},
      {"disk full, room made, write repeated",
       [](TZipArchiver& a, FaultFs& f) {
         f.shortWrites = 2;
         a.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool&) {};
       }},
      {"disk full, cancelled", [](TZipArchiver& a, FaultFs& f) {
         f.shortWrites = 1;
         a.OnDiskFull = [](TZipArchiver*, int, const std::wstring&, bool& cancel) { cancel = true; };
       }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    ScratchDir dir;
    const fs::path src = dir / "src";
    MakeTree(src);
    ASSERT_TRUE(Pack(dir / "previous.zip", src, {}).failures.empty());
    FaultFs reuseFs, freshFs;
    const Packed reused = Pack(dir / "reused.zip", src, dir / "previous.zip", 0,
                               [&](TZipArchiver& a) { fault.setUp(a, reuseFs); }, &reuseFs);
    const Packed fresh = Pack(dir / "fresh.zip", src, {}, 0, [&](TZipArchiver& a) { fault.setUp(a, freshFs); }, &freshFs);
    EXPECT_TRUE(FileMembers(dir / "reused.zip") == FileMembers(dir / "fresh.zip"));
    EXPECT_EQ(reused.bytes.size(), fresh.bytes.size());
    EXPECT_EQ(reused.failures.size(), fresh.failures.size());
    EXPECT_TRUE(TestArchive(dir / "reused.zip").empty());
  }
}

}  // namespace
}  // namespace brv::zip::test
