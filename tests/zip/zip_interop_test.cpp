// Archives go both ways between the engine and Info-ZIP, 7-Zip and Python.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "test_support.hpp"

namespace brv::zip::test {
namespace {

#ifndef _WIN32

// Moves one source tree through archives in both directions and compares what comes out with what
// went in. MakeFixture lays down the tree, and each test builds its own copy in its own scratch
// folder. Two tests let the engine write and hand the archive to CheckWithOtherReaders; the third
// lets outside programs write and the engine read. The outside programs run as shell commands, so
// a test is skipped when one it needs is not installed.
fs::path MakeFixture(const ScratchDir& dir) {
  fs::path src = dir / "src";
  // The fixed seed gives the same bytes on every run, and random bytes hardly shrink under
  // deflate, unlike the mail text below.
  std::mt19937 rng(42);
  std::string noise(700000, '\0');
  for (auto& c : noise) c = static_cast<char>(rng());
  std::string text;
  while (text.size() < 2000000) text += "Subject: Re: backups\r\nFrom: someone@example.org\r\n\r\nHello again.\r\n";
  WriteFile(src / "mail/inbox.msg", text);
  WriteFile(src / "mail/attach.bin", noise);
  WriteFile(src / "mail/empty.msg", "");
  WriteFile(src / "top.txt", "top");
  // A run of small messages, which several threads read and deflate ahead of the writer.
  for (int i = 0; i < 40; ++i) {
    // The target length runs from 300 bytes for message 0 to 10050 for message 39, so neighbouring
    // messages differ in size.
    std::string message;
    while (message.size() < size_t(300 + i * 250)) message += "Subject: note " + std::to_string(i * message.size()) + "\r\n";
    WriteFile(src / ("mail/msgs/" + std::to_string(i) + ".msg"), message);
  }
  // The literal is split because b and e are hex digits: unsplit, the escape \xBC would swallow
  // them.
  WriteFile(src / fs::u8path("\xC3\xBC" "bersicht.txt"), "ansi name");              // OEM bytes
  WriteFile(src / fs::u8path("\xE6\x97\xA5\xE6\x9C\xAC/\xD0\xBF.txt"), "utf-8 names"); // bit 11
  // No file lies below these two folders, so only folder entries of their own can carry them
  // through an archive.
  fs::create_directories(src / "empty/inner");
  return src;
}

bool NeedTools(std::initializer_list<const char*> tools) {
  for (const char* t : tools)
    if (!HaveTool(t)) return false;
  return true;
}

// Every reader tests the archive, and extracting it gives exactly the tree `src`.
void CheckWithOtherReaders(const ScratchDir& dir, const fs::path& archive, const fs::path& src) {
  const std::string zip = archive.string();
  // A null outDir marks a command that only tests the archive; otherwise it names the folder under
  // dir that the command fills.
  struct Row { const char* tool; std::string command; const char* outDir; };
  // Python's testzip returns the first bad name or None, so "is not None" becomes exit code 0 for
  // a good archive and 1 for a bad one.
  const Row rows[] = {
      {"unzip -t", "unzip -tqq '" + zip + "'", nullptr},
      {"7z t", "7z t '" + zip + "' >/dev/null", nullptr},
      {"python zipfile", "python3 -c \"import sys,zipfile; sys.exit(zipfile.ZipFile('" + zip + "').testzip() is not None)\"",
       nullptr},
      {"unzip", "unzip -qq '" + zip + "' -d '" + (dir / "unzip").string() + "'", "unzip"},
      {"7z x", "7z x -y '" + zip + "' -o'" + (dir / "7z").string() + "' >/dev/null", "7z"},
      {"python extractall",
       "python3 -c \"import zipfile; zipfile.ZipFile('" + zip + "').extractall('" + (dir / "py").string() + "')\"", "py"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tool);
    EXPECT_EQ(RunCommand(row.command), 0);
    if (row.outDir) {
      // On Linux, unzip and 7z write OEM-coded names as raw bytes instead of converting them.
      auto expected = TreeOf(src), got = TreeOf(dir / row.outDir);
      if (std::string(row.outDir) != "py") {
        auto oem = [](const auto& e) { return e.first.find("bersicht") != std::string::npos; };
        // Exactly one such name must have arrived before it is dropped from both lists, or a lost
        // file would go unnoticed.
        EXPECT_EQ(std::count_if(got.begin(), got.end(), oem), 1);
        std::erase_if(expected, oem);
        std::erase_if(got, oem);
      }
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(ZipInterop, EngineArchivesPassOtherReaders) {
  if (!NeedTools({"unzip", "7z", "python3"})) GTEST_SKIP() << "unzip, 7z or python3 missing";
  ScratchDir dir;
  fs::path src = MakeFixture(dir);
  ASSERT_TRUE(AddTree(dir / "e.zip", src, 4).empty());
  CheckWithOtherReaders(dir, dir / "e.zip", src);
}

// The records that let a later backup reuse the data are skipped by other readers, and one
// written from reused data reads the same.
TEST(ZipInterop, ArchivesWithReuseRecordsPassOtherReaders) {
  if (!NeedTools({"unzip", "7z", "python3"})) GTEST_SKIP() << "unzip, 7z or python3 missing";
  ScratchDir dir;
  fs::path src = MakeFixture(dir);
  // The order matters: the second archive takes its data from the first, which must be complete by
  // then.
  for (const char* name : {"first.zip", "second.zip"}) {
    SCOPED_TRACE(name);
    ProgramArchiver a;
    a.KeepReuseRecords = true;
    if (std::string(name) == "second.zip") a.ReuseFrom = W(dir / "first.zip");
    a.FileName = W(dir / name);
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(src);
    a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    if (std::string(name) == "second.zip") {
      // The other files together stay below one million bytes, so the bound needs the data of
      // mail/inbox.msg, 2000050 bytes long.
      EXPECT_GT(a.ReusedBytes(), 2000000u);
    }
    a.CloseArchive();
    CheckWithOtherReaders(dir, dir / name, src);
    // The next pass extracts into the same folders, where leftovers would hide missing files and
    // make unzip ask about overwriting.
    for (const char* out : {"unzip", "7z", "py"}) fs::remove_all(dir / out);
  }
}

TEST(ZipInterop, OtherWritersArchivesAreReadByTheEngine) {
  if (!NeedTools({"zip", "7z", "python3"})) GTEST_SKIP() << "zip, 7z or python3 missing";
  ScratchDir dir;
  fs::path src = MakeFixture(dir);
  const std::string s = src.string();
  // The script stands in shell double quotes, so body may use single quotes only. The text in out
  // follows it, either as sys.argv[1] or as a pipe.
  auto py = [&](const std::string& body, const std::string& out) {
    return "cd '" + s + "' && python3 -c \"import os,sys,zipfile\n" + body + "\" " + out;
  };
  // Python: every file and folder, walking the tree.
  const std::string walk =
      "def walk(z):\n"
      "  for root, dirs, files in os.walk('.'):\n"
      "    for d in dirs: z.write(os.path.join(root, d))\n"
      "    for f in files: z.write(os.path.join(root, f))\n";
  struct Row { const char* writer; std::string command; };
  // The pipe through cat keeps Python from seeking back to fill in sizes, which makes it write
  // data descriptors.
  const Row rows[] = {
      {"Info-ZIP zip -r", "cd '" + s + "' && zip -qr '" + (dir / "a.zip").string() + "' ."},
      {"7-Zip", "cd '" + s + "' && 7z a -tzip '" + (dir / "a.zip").string() + "' . >/dev/null"},
      {"Python stored, comment",
       py(walk + "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED)\nz.comment = b'archive comment'\nwalk(z)\nz.close()",
          "'" + (dir / "a.zip").string() + "'")},
      {"Python data descriptors",
       py(walk + "z = zipfile.ZipFile(sys.stdout.buffer, 'w', zipfile.ZIP_DEFLATED)\nwalk(z)\nz.close()",
          "| cat > '" + (dir / "a.zip").string() + "'")},
      {"Python Zip64",
       py("z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
          "for root, dirs, files in os.walk('.'):\n"
          "  for d in dirs: z.write(os.path.join(root, d))\n"
          "  for f in files:\n"
          "    p = os.path.join(root, f)\n"
          "    with open(p, 'rb') as i, z.open(zipfile.ZipInfo.from_file(p), 'w', force_zip64=True) as o: o.write(i.read())\n"
          "z.close()",
          "'" + (dir / "a.zip").string() + "'")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.writer);
    // Both zip and 7z add to an archive that exists, so the previous writer's entries would
    // otherwise stay in it.
    fs::remove(dir / "a.zip");
    fs::remove_all(dir / "out");
    ASSERT_EQ(RunCommand(row.command), 0);
    EXPECT_FALSE(ListNames(dir / "a.zip").empty());
    EXPECT_TRUE(TestArchive(dir / "a.zip").empty());
    EXPECT_TRUE(ExtractTree(dir / "a.zip", dir / "out").empty());
    EXPECT_EQ(TreeOf(dir / "out"), TreeOf(src));
  }
}

#endif  // !_WIN32

}  // namespace
}  // namespace brv::zip::test
