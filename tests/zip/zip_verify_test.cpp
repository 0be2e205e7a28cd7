// Checking written archives: the quick validity check and the full test of every member.
#include <gtest/gtest.h>

#include <fstream>

#include "test_support.hpp"

namespace brv::zip::test {
namespace {

// XOR with 0x5A always changes the byte, so the damage is certain, while the file keeps its length
// and only the content at this offset differs.
void FlipByteAt(const fs::path& file, uint64_t offset) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(static_cast<std::streamoff>(offset));
  char c = 0;
  f.read(&c, 1);
  // The read moved the position past the byte, so the write has to go back to it. A file stream
  // also needs a positioning call between a read and a write.
  f.seekp(static_cast<std::streamoff>(offset));
  c = static_cast<char>(c ^ 0x5A);
  f.write(&c, 1);
}

// A stored archive of three files whose data can be found by its text.
fs::path MakeStoredArchive(const ScratchDir& dir) {
  WriteFile(dir / "src/a.txt", "first file data");
  WriteFile(dir / "src/b.txt", "second file data");
  WriteFile(dir / "src/c.txt", "third file data");
  ProgramArchiver a;
  // Without compression each member's text stands in the archive as it is, and the damage rows
  // below rely on finding it there.
  a.SetCompressionMode(0);
  a.FileName = W(dir / "s.zip");
  a.OpenArchive(kModeCreate);
  a.BaseDir = W(dir / "src");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  return dir / "s.zip";
}

struct Checks {
  bool valid;
  bool tested;
};

Checks CheckBoth(const fs::path& archive) {
  ProgramArchiver a;
  a.FileName = W(archive);
  // Failures must not be asked about, nor reach the caller's handler.
  int handlerCalls = 0;
  a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                               const std::wstring&, TZipAction& action) {
    ++handlerCalls;
    action = TZipAction::fxaAbort;
  };
  // Braces evaluate from left to right, so the quick check runs first and the full test follows on
  // the same archiver.
  Checks c{a.IsValidArchiveFile(), a.TestArchiveFile()};
  EXPECT_EQ(handlerCalls, 0);
  EXPECT_FALSE(HoldsArchiveOpen(a));
  return c;
}

TEST(ZipVerify, TheFullTestFindsWhatTheQuickCheckCannot) {
  struct Row {
    const char* what;
    void (*damage)(const fs::path&);
    Checks expected;
  };
  const Row rows[] = {
      {"intact", [](const fs::path&) {}, {true, true}},
      {"a damaged byte in the second member's data",
       [](const fs::path& z) { FlipByteAt(z, FindBytes(ReadBytes(z), "second file data") + 3); }, {true, false}},
      {"directory cut off, members intact",
       [](const fs::path& z) { fs::resize_file(z, FindBytes(ReadBytes(z), "PK\x01\x02")); }, {true, false}},
      {"directory cut off and a damaged byte",
       [](const fs::path& z) {
         // The members lie in front of the directory, so this damage survives the cut that
         // follows. The cut alone still passes the quick check; here the changed byte must make it
         // fail.
         FlipByteAt(z, FindBytes(ReadBytes(z), "third file data"));
         fs::resize_file(z, FindBytes(ReadBytes(z), "PK\x01\x02"));
       },
       {false, false}},
      {"missing file", [](const fs::path& z) { fs::remove(z); }, {false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row gets its own folder and archive, so damage from one row cannot reach the next.
    ScratchDir dir;
    fs::path archive = MakeStoredArchive(dir);
    row.damage(archive);
    Checks got = CheckBoth(archive);
    EXPECT_EQ(got.valid, row.expected.valid);
    EXPECT_EQ(got.tested, row.expected.tested);
  }
}

TEST(ZipVerify, TheFullTestReportsProgressAndCanBeCancelled) {
  ScratchDir dir;
  fs::path archive = MakeStoredArchive(dir);
  ProgramArchiver a;
  a.FileName = W(archive);
  std::vector<TZipProcessOperation> operations;
  bool cancel = false;
  a.OnOverallProgress = [&](TZipArchiver*, double, TZipProcessOperation op, TZipProgressPhase, bool& c) {
    operations.push_back(op);
    // The handler reads the flag at each call. The first test therefore runs to its end, and the
    // second, on the same intact archive, returns false only because of the cancel.
    c = cancel;
  };
  EXPECT_TRUE(a.TestArchiveFile());
  ASSERT_FALSE(operations.empty());
  EXPECT_EQ(operations.front(), TZipProcessOperation::poTest);
  cancel = true;
  EXPECT_FALSE(a.TestArchiveFile());
}

TEST(ZipVerify, AnOpenArchiveIsNotTested) {
  ScratchDir dir;
  fs::path archive = MakeStoredArchive(dir);
  ProgramArchiver a;
  a.FileName = W(archive);
  a.OpenArchive();
  try {
    a.TestArchiveFile();
    // FAIL returns from the test, so the close below is reached only after the expected exception
    // was caught.
    FAIL() << "no error";
  } catch (const EZipException& e) {
    EXPECT_EQ(e.NativeError(), 37);
  }
  a.CloseArchive();
}

}  // namespace
}  // namespace brv::zip::test
