// Archives that lie or attack, the errors a user can meet, and names written by other tools.
#include <gtest/gtest.h>

#include <functional>

#include "common/codepage.hpp"
#include "test_support.hpp"
#include "zip/crc32.hpp"

namespace brv::zip::test {
namespace {

// Gives hand-made and damaged archives, and obstructed or faulty files, to the archiver and
// compares the native error numbers that come back. Natives strips a list of failures to its
// numbers in their order, so a test can state exactly which errors it expects and how many. The
// tables run each row in a fresh scratch folder, so that one case cannot disturb the next. The
// first table also compares the extracted tree, since a reported error alone does not prove that
// nothing was written.
std::vector<int> Natives(const std::vector<Failure>& failures) {
  std::vector<int> natives;
  for (const auto& f : failures) natives.push_back(f.nativeError);
  return natives;
}

// Each hostile entry sits behind a harmless one; it must fail the test and be written nowhere.
TEST(ZipHostile, HostileEntriesPassNeitherTestNorExtraction) {
  const std::string text = "hello world, hello world, hello world";
  // The archive's size less its frame: local header 30, central header 46, end record 22 and the
  // one-byte name twice, 100 bytes in all. What remains is the deflated text.
  const uint32_t deflatedSize = static_cast<uint32_t>(MakeRawZip({{"h", text, 0, 8}}).size() - 30 - 1 - 46 - 1 - 22);
  struct Row {
    const char* what;
    RawEntry entry;
    int native;  // 0: a harmless name that must come through
  };
  // The seventh value of an entry replaces the compressed size and the eighth the uncompressed
  // one; std::nullopt leaves the true size. The text has 37 bytes, so 5 is wrong on either side.
  // deflatedSize + 40 ends inside the first central header, which takes 46 + 8 = 54 bytes for
  // fine.txt: the range lies within the file, but its last 40 bytes are not part of the stream.
  const Row rows[] = {
      {"stored, declared longer than the archive", {"h.bin", text, 0, 0, 20, "", 1000, std::nullopt}, 8},
      {"stored, compressed size below the size", {"h.bin", text, 0, 0, 20, "", 5, std::nullopt}, 8},
      {"stored, compressed size above the size", {"h.bin", text, 0, 0, 20, "", std::nullopt, 5}, 8},
      {"deflated, data running into the directory", {"h.bin", text, 0, 8, 20, "", deflatedSize + 40, std::nullopt}, 8},
      {"encrypted", {"h.bin", text, 1}, 67},
      {"encrypted and deflated", {"h.bin", text, 1, 8}, 67},
      {"Deflate64", {"h.bin", text, 0, 9}, 55},
      {"device", {"CON", text}, 35},
      {"device with an extension", {"con.txt", text}, 35},
      {"device in a folder", {"sub/LPT1.log", text}, 35},
      {"device with trailing blanks", {"aux .txt", text}, 35},
      {"device with two extensions", {"NUL.tar.gz", text}, 35},
      {"serial port", {"com9", text}, 35},
      {"device as a folder", {"dir/Prn/x.txt", text}, 35},
      {"not a device: longer", {"CONSOLE.txt", text}, 0},
      {"not a device: port 10", {"LPT10.txt", text}, 0},
      {"not a device: prefix", {"nul_file.txt", text}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    WriteFile(dir / "h.zip", MakeRawZip({{"fine.txt", "fine"}, row.entry}));
    auto tested = TestArchive(dir / "h.zip");
    auto extracted = ExtractTree(dir / "h.zip", dir / "out");
    // Names that merely resemble a device must come through whole, which catches a check that
    // matches too much.
    if (row.native == 0) {
      EXPECT_TRUE(tested.empty());
      EXPECT_TRUE(extracted.empty());
      EXPECT_EQ(ReadFile(dir.path() / "out" / fs::u8path(row.entry.name)), text);
      continue;
    }
    // One number and no more: fine.txt has to pass although its neighbour fails.
    EXPECT_EQ(Natives(tested), std::vector<int>{row.native});
    EXPECT_EQ(Natives(extracted), std::vector<int>{row.native});
    // The whole tree is compared, so an empty sub or dir folder left behind by a refused entry
    // would show as well.
    EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::pair<std::string, std::string>>{{"fine.txt", Digest("fine")}}));
  }
}

TEST(ZipHostile, EncryptedEntriesNameTheMissingPassword) {
  ScratchDir dir;
  // The third value is the flag word, and its bit 0 marks the entry as encrypted. The data is
  // plain text, so the flag alone leads to the refusal.
  WriteFile(dir / "e.zip", MakeRawZip({{"secret.txt", "noise", 1}}));
  auto failures = TestArchive(dir / "e.zip");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].errorCode, 40);
  EXPECT_EQ(failures[0].message, L"Archiver: Invalid password. Cannot decompress encrypted file. - Native error: 00067");
}

// Entries sharing their data make a small archive unpack into far more: refused on opening,
// also by the program's lenient settings.
TEST(ZipHostile, OverlappingEntriesAreRefusedWhenTheDirectoryIsRead) {
  // One block of 100,000 bytes, deflated. With nineteen more entries pointing at it, the archive
  // declares 2,000,000 bytes.
  std::vector<RawEntry> bomb = {{"kernel.bin", std::string(100000, 'k'), 0, 8}};
  for (size_t i = 1; i < 20; ++i) {
    RawEntry copy = bomb[0];
    copy.name = "copy" + std::to_string(i) + ".bin";
    // Index 0 makes the copy point at the first entry's data instead of bringing its own.
    copy.dataOf = 0;
    bomb.push_back(copy);
  }
  ScratchDir dir;
  WriteFile(dir / "b.zip", MakeRawZip(bomb));
  for (bool lenient : {true, false}) {
    SCOPED_TRACE(lenient);
    ProgramArchiver a;
    a.OpenCorruptedArchives = lenient;
    a.FileName = W(dir / "b.zip");
    try {
      a.OpenArchive(kModeReadDenyNone);
      // Reached when nothing was thrown; without this line such a run would pass unnoticed.
      ADD_FAILURE() << "opened";
    } catch (const EZipException& e) {
      EXPECT_EQ(e.NativeError(), 57);
      EXPECT_EQ(e.Message(), L"Archiver: Archive is damaged. Open failed - Native error: 00057");
    }
    // A refused open must leave no file held, although the archiver itself is still alive here.
    EXPECT_FALSE(HoldsArchiveOpen(a));
  }
}

// The errors a user meets, each with the situation that causes it.
TEST(ZipHostile, ErrorsAUserCanMeet) {
  struct Row {
    const char* what;
    std::function<std::vector<int>(ScratchDir&)> run;  // the native errors seen
    std::vector<int> expected;
  };
  // Returns the number of the EZipException that f throws, or an empty list when f ends normally.
  // Other exceptions pass through and fail the test.
  auto raised = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const EZipException& e) {
      return std::vector<int>{e.NativeError()};
    }
    return std::vector<int>{};
  };
  // Adds one file of 10,000 bytes through a file system that misbehaves for s.txt. The failure is
  // recorded and ignored, so the run ends normally and the numbers seen are returned.
  auto addWithFaults = [](ScratchDir& dir, const std::function<void(TZipArchiver&, FaultFs&)>& arrange) {
    WriteFile(dir / "src/s.txt", std::string(10000, 's'));
    // Declared before the archiver that works through it, so that it is destroyed after it.
    FaultFs faults;
    faults.faultySource = L"s.txt";
    TZipArchiver a(faults);
    ApplyProgramSettings(a);
    std::vector<int> natives;
    std::wstring message, source;
    a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring& name, TZipProcessOperation, int native, int,
                                 const std::wstring& text, TZipAction& action) {
      EXPECT_EQ(P(name).filename(), "s.txt");
      natives.push_back(native);
      message = text;
      source = name;
      action = TZipAction::fxaIgnore;
    };
    // Runs after the program settings, so that it can override them, and before the archive is
    // opened.
    arrange(a, faults);
    a.FileName = W(dir / "a.zip");
    a.OpenArchive(kModeCreate);
    a.BaseDir = W(dir / "src");
    a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
    a.CloseArchive();
    // A file that failed must leave no entry behind in the new archive.
    EXPECT_EQ(ListNames(dir / "a.zip"), std::vector<std::wstring>{});
    // With shortSourceReads half of the 10,000 bytes arrive, hence the count of 5000 in the text.
    if (!natives.empty() && natives[0] == 34) {
      EXPECT_EQ(message, L"Archiver: Invalid compressed size, rfs.size = 10000, count = 5000 - Native error: 00034");
    }
    if (!natives.empty() && natives[0] == 43) {
      EXPECT_EQ(message, L"Archiver: Cannot compress file '" + source +
                             L"'. Zip64 mode is not enabled - Native error: 00043");
    }
    return natives;
  };
  auto strictOpen = [&](ScratchDir& dir, const std::string& bytes) {
    WriteFile(dir / "s.zip", bytes);
    ProgramArchiver a;
    a.OpenCorruptedArchives = false;
    a.FileName = W(dir / "s.zip");
    // The open alone runs inside raised, so the number cannot come from the setup.
    return raised([&] { a.OpenArchive(kModeReadDenyNone); });
  };
  // An intact archive of two entries, which the rows below then damage.
  auto engineArchive = [](ScratchDir& dir) {
    WriteFile(dir / "src/a.txt", "alpha");
    WriteFile(dir / "src/b.txt", "beta");
    AddTree(dir / "e.zip", dir / "src");
    return ReadFile(dir / "e.zip");
  };
  const Row rows[] = {
      {"19: a folder stands where the file goes",
       [](ScratchDir& dir) {
         WriteFile(dir / "src/x.txt", "x");
         AddTree(dir / "a.zip", dir / "src");
         // Writing a file below x.txt makes a folder of that path, so the entry x.txt cannot be
         // created there.
         WriteFile(dir / "out/x.txt/inside.txt", "in the way");
         return Natives(ExtractTree(dir / "a.zip", dir / "out"));
       },
       {19}},
      {"20: a file stands where a folder goes",
       [](ScratchDir& dir) {
         WriteFile(dir / "src/a/b.txt", "b");
         AddTree(dir / "a.zip", dir / "src");
         WriteFile(dir / "out/a", "in the way");
         return Natives(ExtractTree(dir / "a.zip", dir / "out"));
       },
       {20, 20}},  // the folder entry "a/" and the file below it
      {"34: the source yields less than its size",
       [&](ScratchDir& dir) { return addWithFaults(dir, [](TZipArchiver&, FaultFs& f) { f.shortSourceReads = true; }); },
       {34}},
      {"43: a 4 GiB source without Zip64",
       [&](ScratchDir& dir) {
         return addWithFaults(dir, [](TZipArchiver& a, FaultFs& f) {
           // The file on disk stays small. This is the size the file system reports for it, one
           // more than 32 bits can hold.
           f.sourceSize = 0x100000000ull;
           a.Zip64Mode = TZip64Mode::zmDisabled;
         });
       },
       {43}},
      {"40: a Zip64 locator without its record",
       [&](ScratchDir& dir) {
         std::string bytes = engineArchive(dir);
         ByteWriter locator;
         TZip64CentralDirEndLocator l;
         // Offset 3 lies within the first local header, where no Zip64 end record begins.
         l.offsetStartDirEnd = 3;
         WriteZip64Locator(locator, l);
         // A locator belongs directly before the end record, which is the last 22 bytes of this
         // archive.
         bytes.insert(bytes.size() - 22, std::string(locator.bytes.begin(), locator.bytes.end()));
         auto seen = strictOpen(dir, bytes);
         // The program's lenient settings find the entries from their local headers instead.
         WriteFile(dir / "lenient.zip", bytes);
         EXPECT_EQ(ListNames(dir / "lenient.zip").size(), 2u);
         EXPECT_TRUE(TestArchive(dir / "lenient.zip").empty());
         return seen;
       },
       {40}},
      {"48: no end record",
       [&](ScratchDir& dir) {
         std::string bytes = engineArchive(dir);
         // Cuts at the first central header: local headers and data remain, while the directory
         // and the end record are gone.
         return strictOpen(dir, bytes.substr(0, bytes.find("PK\x01\x02")));
       },
       {48}},
      {"57: more compressed data than the file holds",
       [&](ScratchDir& dir) {
         // The entry declares 100,000 compressed bytes and brings 3. The error has to come from
         // the open itself, not from a later test of the data.
         return strictOpen(dir, MakeRawZip({{"a.txt", "abc", 0, 0, 20, "", 100000, std::nullopt}}));
       },
       {57}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    EXPECT_EQ(row.run(dir), row.expected);
  }
}

// A Unicode Path field (0x7075) with the CRC of the name bytes it stands for.
std::string UnicodePath(const std::string& nameBytes, const std::string& utf8, uint32_t crcDelta = 0) {
  ByteWriter w;
  w.U8(1);
  // The field is a version byte, this CRC and the UTF-8 name. A crcDelta other than 0 makes it
  // stale, as when a tool renames the entry and leaves the field alone.
  w.U32(Crc32(nameBytes.data(), nameBytes.size()) + crcDelta);
  w.Raw(utf8.data(), utf8.size());
  return ExtraField(0x7075, std::string(w.bytes.begin(), w.bytes.end()));
}

// How names written by other tools come back: OEM bytes only from DOS-family hosts, UTF-8 by
// flag, the Unicode Path field when its CRC fits.
TEST(ZipHostile, NamesFromOtherWriters) {
  struct Row {
    const char* what;
    RawEntry entry;
    std::wstring name;
  };
  const std::string oemName = "caf\x82.txt";  // é in the OEM code page
  // The fifth value is the version made by, and its high byte is the host: 0x00 DOS, 0x0B NTFS,
  // 0x03 Unix. The byte 0x84 is an a with two dots in the OEM code page but a low quotation mark
  // in ANSI, so the result shows which step was taken. In the last row the CRC is off by one, so
  // the field is set aside and the OEM bytes decide.
  const Row rows[] = {
      {"DOS host: OEM bytes", {"\x84.txt", "x", 0, 0, 0x0014}, L"\u00E4.txt"},
      {"NTFS host: OEM bytes", {"\x84.txt", "x", 0, 0, 0x0B14}, L"\u00E4.txt"},
      {"Unix host: no OEM step", {"\x84.txt", "x", 0, 0, 0x0314}, L"\u201E.txt"},
      {"UTF-8 flag: no OEM step", {"\xC3\xA4.txt", "x", 0x0800, 0, 0x0014}, L"\u00E4.txt"},
      {"Unicode Path field", {oemName, "x", 0, 0, 0x0314, UnicodePath(oemName, "\xE6\x97\xA5-caf\xC3\xA9.txt")},
       L"\u65E5-caf\u00E9.txt"},
      {"Unicode Path field with a stale CRC", {oemName, "x", 0, 0, 0x0014, UnicodePath(oemName, "other.txt", 1)},
       L"caf\u00E9.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    WriteFile(dir / "n.zip", MakeRawZip({row.entry}));
    EXPECT_EQ(ListNames(dir / "n.zip"), std::vector<std::wstring>{row.name});
    // Extraction has to use the same decoded name as the listing.
    ASSERT_TRUE(ExtractTree(dir / "n.zip", dir / "out").empty());
    EXPECT_EQ(ReadFile(dir.path() / "out" / P(row.name)), "x");
  }
}

// Two entries of one name: both are listed and tested, the later one is what extraction leaves.
TEST(ZipHostile, DuplicateNames) {
  ScratchDir dir;
  WriteFile(dir / "d.zip", MakeRawZip({{"dup.txt", "first"}, {"other.txt", "o"}, {"dup.txt", "second"}}));
  // The listing keeps the archive's order and does not merge the two.
  EXPECT_EQ(ListNames(dir / "d.zip"), (std::vector<std::wstring>{L"dup.txt", L"other.txt", L"dup.txt"}));
  EXPECT_TRUE(TestArchive(dir / "d.zip").empty());
  ASSERT_TRUE(ExtractTree(dir / "d.zip", dir / "out").empty());
  EXPECT_EQ(ReadFile(dir / "out/dup.txt"), "second");
  // Adding a file of that name replaces the first of them; the archive stays readable.
  WriteFile(dir / "src/dup.txt", "third");
  ProgramArchiver a;
  a.FileName = W(dir / "d.zip");
  a.OpenArchive();
  a.BaseDir = W(dir / "src");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  // Three entries as before; an addition without replacement would give four.
  EXPECT_EQ(ListNames(dir / "d.zip").size(), 3u);
  EXPECT_TRUE(TestArchive(dir / "d.zip").empty());
}

}  // namespace
}  // namespace brv::zip::test
