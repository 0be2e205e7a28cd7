// The bytes the engine writes and how it finds them again.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "common/codepage.hpp"
#include "test_support.hpp"
#include "zip/crc32.hpp"
#include "zip/zip_dir_manager.hpp"

namespace brv::zip::test {
namespace {

// Builds archives in a scratch folder, reads the file back as raw bytes and checks header fields
// at their fixed offsets. Locate links the two halves of an entry: it finds the central header by
// its stored name and follows the offset there to the local header. Other tests alter or assemble
// the bytes themselves and open the result, to show which record or name the reader settles on.
// The last two tests leave archives aside and check how EZipException turns native error numbers,
// arguments and a system reason into codes and text.
TEST(ZipFormat, EmptyArchiveIsTheEndRecordAlone) {
  ScratchDir dir;
  ProgramArchiver a;
  a.FileName = W(dir / "e.zip");
  a.OpenArchive();  // a missing file is created
  a.CloseArchive();
  // The signature and eighteen zero bytes: no entries, no directory, no comment.
  std::vector<uint8_t> expected(22, 0);
  expected[0] = 0x50, expected[1] = 0x4B, expected[2] = 0x05, expected[3] = 0x06;
  EXPECT_EQ(ReadBytes(dir / "e.zip"), expected);
}

TEST(ZipFormat, CreateModeEmptiesAnExistingArchive) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "abc");
  AddTree(dir / "x.zip", dir / "src");
  ASSERT_GT(fs::file_size(dir / "x.zip"), 22u);
  ProgramArchiver a;
  a.FileName = W(dir / "x.zip");
  a.OpenArchive(kModeCreate);
  // Create mode truncates the file at once, while the end record is written on closing, so the
  // size goes from 0 to 22.
  EXPECT_EQ(fs::file_size(dir / "x.zip"), 0u);
  a.CloseArchive();
  EXPECT_EQ(fs::file_size(dir / "x.zip"), 22u);
}

// Finds the central header of `name` and the local header it points to.
struct Headers {
  size_t local = 0, central = 0;
};
// Walks the central signatures and compares raw name bytes, so callers pass the name as stored,
// not its UTF-8 form. If none fits, the test is marked as failed but goes on with both offsets 0.
Headers Locate(const std::vector<uint8_t>& b, const std::string& name) {
  Headers h;
  size_t pos = 0;
  while ((pos = FindBytes(b, "PK\x01\x02", pos)) != std::string::npos) {
    // In a central header the name length is at 28, the local header's offset at 42 and the name
    // at 46.
    uint16_t len = U16At(b, pos + 28);
    if (std::string(b.begin() + static_cast<long>(pos + 46), b.begin() + static_cast<long>(pos + 46 + len)) == name) {
      h.central = pos;
      h.local = U32At(b, pos + 42);
      return h;
    }
    // Steps past this signature, or the search would find the same position again without end.
    ++pos;
  }
  ADD_FAILURE() << "no central header for " << name;
  return h;
}

TEST(ZipFormat, EmptyFileAndEmptyFolderRecords) {
  ScratchDir dir;
  WriteFile(dir / "src/empty.txt", "");
  fs::create_directories(dir / "src/folder");
  ASSERT_TRUE(AddTree(dir / "a.zip", dir / "src").empty());
  auto b = ReadBytes(dir / "a.zip");

  struct Row { std::string name; uint16_t flags; };
  for (const Row& row : {Row{"empty.txt", 0}, Row{"folder/", 0x0002}}) {
    SCOPED_TRACE(row.name);
    Headers h = Locate(b, row.name);
    EXPECT_EQ(U32At(b, h.local), 0x04034B50u);
    EXPECT_EQ(U16At(b, h.local + 4), 20);      // version needed
    EXPECT_EQ(U16At(b, h.local + 6), row.flags);
    EXPECT_EQ(U16At(b, h.local + 8), 0);       // stored
    EXPECT_EQ(U32At(b, h.local + 14), 0u);     // CRC
    EXPECT_EQ(U32At(b, h.local + 18), 0u);
    EXPECT_EQ(U32At(b, h.local + 22), 0u);
    uint16_t nameLen = U16At(b, h.local + 26), extraLen = U16At(b, h.local + 28);
    // Only the Unicode name field: "NU", 2n+8, "NUCX", n, UTF-16 name.
    EXPECT_EQ(extraLen, 4 + 8 + 2 * row.name.size());
    // A local header has 30 fixed bytes, then the name, then the extra field.
    size_t extra = h.local + 30 + nameLen;
    EXPECT_EQ(U16At(b, extra), 0x554E);
    // For empty.txt n is 9: 8 + 18 = 26 bytes of data here, and 30 with the ID and size words in
    // front, which is extraLen. The names are ASCII, so their byte count equals their UTF-16
    // count.
    EXPECT_EQ(U16At(b, extra + 2), 8 + 2 * row.name.size());
    EXPECT_EQ(U32At(b, extra + 4), 0x5843554Eu);
    EXPECT_EQ(U32At(b, extra + 8), row.name.size());
    // No data: the next record follows the extra field directly.
    EXPECT_EQ(U32At(b, extra + extraLen) == 0x04034B50u || U32At(b, extra + extraLen) == 0x02014B50u, true);
    EXPECT_EQ(U16At(b, h.central + 4), 20);  // version made by
    EXPECT_EQ(U16At(b, h.central + 8), row.flags);
    EXPECT_EQ(U16At(b, h.central + 30), extraLen);  // the same field repeated centrally
  }
  // Offset 38 holds the external attributes, where 0x10 is the DOS bit for a folder.
  EXPECT_EQ(U32At(b, Locate(b, "folder/").central + 38) & 0x10, 0x10u);
}

TEST(ZipFormat, NameEncodingByAnsiRoundTrip) {
  struct Row {
    std::string name;       // UTF-8
    std::string stored;     // expected name bytes
    bool utf8;
  };
  const Row rows[] = {
      {"plain.txt", "plain.txt", false},
      {"\xC3\xBC" "ber.txt", "\x81" "ber.txt", false},           // ü: ANSI, then OEM 0x81
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", true},  // outside ANSI: UTF-8 as is
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    ScratchDir dir;
    WriteFile(dir.path() / "src" / fs::u8path(row.name), "x");
    ASSERT_TRUE(AddTree(dir / "n.zip", dir / "src").empty());
    auto b = ReadBytes(dir / "n.zip");
    // Searching by the expected bytes is itself the check of the stored name; another encoding
    // would make Locate fail.
    Headers h = Locate(b, row.stored);
    // Bit 11 says that the name is UTF-8, and both headers have to agree on it.
    EXPECT_EQ((U16At(b, h.local + 6) & 0x0800) != 0, row.utf8);
    EXPECT_EQ((U16At(b, h.central + 8) & 0x0800) != 0, row.utf8);
    std::u16string utf16 = WideToUtf16(Utf8ToWide(row.name));
    // Starting at the central header skips the local copy of the field.
    size_t nucx = FindBytes(b, "NUCX", h.central);
    ASSERT_NE(nucx, std::string::npos);
    // The count is in UTF-16 units, not bytes: the last row's name takes 10 bytes in UTF-8 but 6
    // units.
    EXPECT_EQ(U32At(b, nucx + 4), utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) EXPECT_EQ(U16At(b, nucx + 8 + 2 * i), utf16[i]);
    EXPECT_EQ(ListNames(dir / "n.zip"), std::vector<std::wstring>{Utf8ToWide(row.name)});
  }
}

TEST(ZipFormat, UnicodeFieldWithoutSignatureIsIgnored) {
  // The euro sign is ANSI but not OEM: the name bytes say "?", only the Unicode field knows.
  struct Row { std::string name; std::wstring withField, withoutField; };
  const Row rows[] = {
      {"\xE2\x82\xAC.txt", L"\u20AC.txt", L"?.txt"},
      {"\xE6\x97\xA5.txt", L"\u65E5.txt", L"\u65E5.txt"},  // bit 11: decoded as UTF-8, no OEM step
  };
  for (const Row& row : rows) {
    ScratchDir dir;
    WriteFile(dir.path() / "src" / fs::u8path(row.name), "x");
    ASSERT_TRUE(AddTree(dir / "u.zip", dir / "src").empty());
    EXPECT_EQ(ListNames(dir / "u.zip"), std::vector<std::wstring>{row.withField});
    auto b = ReadBytes(dir / "u.zip");
    // Spoils the signature in the local and in the central copy. One byte is replaced in place, so
    // the lengths and offsets in the archive stay valid and the reader still gets past the field.
    for (size_t at = 0; (at = FindBytes(b, "NUCX", at)) != std::string::npos; ++at) b[at] = 'X';
    WriteFile(dir / "u.zip", std::string(b.begin(), b.end()));
    EXPECT_EQ(ListNames(dir / "u.zip"), std::vector<std::wstring>{row.withoutField});
  }
}

TEST(ZipFormat, TimesBefore1980BecomeTheTimeOfArchiving) {
  ScratchDir dir;
  WriteFile(dir / "src/old.txt", "x");
  WriteFile(dir / "src/new.txt", "y");
  auto now = fs::file_time_type::clock::now();
  fs::last_write_time(dir / "src/old.txt", now - std::chrono::hours(24 * 365 * 52));
  fs::last_write_time(dir / "src/new.txt", now - std::chrono::hours(24 * 365 * 3));
  ASSERT_TRUE(AddTree(dir / "t.zip", dir / "src").empty());
  auto b = ReadBytes(dir / "t.zip");
  std::time_t t = std::time(nullptr);
  int year = std::localtime(&t)->tm_year + 1900;
  // The DOS date is at offset 12 of the local header. Its top seven bits count years from 1980, so
  // 40 there means 2020.
  EXPECT_EQ((U16At(b, Locate(b, "old.txt").local + 12) >> 9) + 1980, year);
  EXPECT_EQ((U16At(b, Locate(b, "new.txt").local + 12) >> 9) + 1980, year - 3);
}

TEST(ZipFormat, Crc32MatchesTheStandard) {
  // The well-known check value of CRC-32 for these nine digits.
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string data(100003, '\0');
  for (auto& c : data) c = static_cast<char>(rng());
  for (size_t len : {0u, 1u, 7u, 8u, 9u, 4096u, 100003u}) {
    // UpdateCrc32 takes and returns the value before the final inversion. That is why calls can be
    // chained and why the result is inverted for the comparison. A length of 8 is split into 2 and
    // 6 bytes; 0 and 1 give an empty first piece.
    uint32_t split = UpdateCrc32(UpdateCrc32(kCrcInit, data.data(), len / 3), data.data() + len / 3, len - len / 3);
    EXPECT_EQ(~split, ::crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(len))) << len;
  }
}

// The end record and Zip64 records for 65,534 and 65,535 entries, written by SaveDir directly.
TEST(ZipFormat, EntryCountAtTheZip64Boundary) {
  for (size_t count : {65534u, 65535u}) {
    SCOPED_TRACE(count);
    ScratchDir dir;
    auto file = PlatformFileSystem().Create(W(dir / "many.zip"), FileShare::None);
    TZipDirManager manager(file.get(), L"", true);
    // This loop writes nothing to the file: the items are bare names with no local headers or data
    // behind them.
    for (size_t i = 0; i < count; ++i) {
      TDirItem item;
      item.Name = L"f" + std::to_wstring(i);
      manager.Items().Add(std::move(item));
    }
    manager.SaveDir(true, true);
    // The file was created without sharing, so it is released before the path is opened again. The
    // manager was given the bare pointer and must not be used for output from here on.
    file.reset();
    auto b = ReadBytes(dir / "many.zip");
    // No archive comment is written, so the end record is the last 22 bytes.
    size_t end = b.size() - 22;
    ASSERT_EQ(U32At(b, end), 0x06054B50u);
    // 0xFFFF in the count field says that the real count is in the Zip64 record. So 65,535 itself
    // can no longer be written there, while 65,534 can.
    bool zip64 = count >= 65535;
    EXPECT_EQ(U16At(b, end + 8), zip64 ? 0xFFFF : count);
    EXPECT_EQ(U16At(b, end + 10), zip64 ? 0xFFFF : count);
    // A Zip64 locator has 20 bytes and stands directly before the end record. With 65,534 entries
    // that place belongs to the directory.
    EXPECT_EQ(U32At(b, end - 20) == 0x07064B50u, zip64);
    if (zip64) {
      // The record's offset is at 8 within the locator: end - 20 + 8 = end - 12.
      size_t z = static_cast<size_t>(U64At(b, end - 12));
      // The record's 56 bytes and the locator's 20 lie between this offset and the end record.
      EXPECT_EQ(z, end - 76);
      EXPECT_EQ(U32At(b, z), 0x06064B50u);
      // The size field leaves out the signature and itself: 56 - 12 = 44.
      EXPECT_EQ(U64At(b, z + 4), 44u);
      EXPECT_EQ(U16At(b, z + 12), 45);
      EXPECT_EQ(U64At(b, z + 24), count);
      EXPECT_EQ(U64At(b, z + 32), count);
    }
    EXPECT_EQ(ListNames(dir / "many.zip").size(), count);
  }
}

TEST(ZipFormat, EndRecordSearch) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "abc");
  AddTree(dir / "a.zip", dir / "src");
  std::string archive = ReadFile(dir / "a.zip");
  std::string emptyEnd("PK\x05\x06", 4);
  emptyEnd += std::string(18, '\0');
  // The archive's own end record given a comment that holds a record whose comment runs past the end.
  std::string commented = archive.substr(0, archive.size() - 2);
  // The inner record claims a comment of 9 bytes, but only the 4 of " end" follow. A search from
  // the end of the file meets it first and has to pass over it to reach the outer record.
  const std::string comment = "note " + emptyEnd.substr(0, 20) + "\x09" + std::string("\0", 1) + " end";
  // The comment has 5 + 20 + 2 + 4 = 31 bytes. The low byte of the length goes first and the high
  // byte is a fixed zero, so the text must stay below 256 bytes.
  commented += static_cast<char>(comment.size());
  commented += '\0';
  commented += comment;
  struct Row { const char* what; std::string bytes; size_t entries; };
  // The 60,000 junk bytes stay below the 65,535 an archive comment can have, so the record is
  // still within the reach of a search that allows for the longest comment. Of two complete end
  // records the later one counts, hence no entries in the third row.
  const Row rows[] = {
      {"junk appended", archive + std::string(60000, 'j'), 1},
      {"a comment holding a record that does not fit", commented, 1},
      {"a second, later end record", archive + emptyEnd, 0},
      {"an end record whose comment runs past the end", archive + emptyEnd.substr(0, 20) + "\x05", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFile(dir / "b.zip", row.bytes);
    // Strict, so that an end record not found fails instead of rebuilding from the local headers.
    ProgramArchiver a;
    a.OpenCorruptedArchives = false;
    a.FileName = W(dir / "b.zip");
    ASSERT_NO_THROW(a.OpenArchive(kModeReadDenyNone));
    EXPECT_EQ(a.Entries().Count(), row.entries);
  }
}

TEST(ZipFormat, Zip64SizeBoundary) {
  if (!std::getenv("BRV_LONG_TESTS")) GTEST_SKIP() << "4 GiB sources; set BRV_LONG_TESTS=1";
  struct Row { uint64_t size; bool zip64; };
  // 0xFFFFFFFF in a size field marks a size kept elsewhere, so it is the first size that needs
  // Zip64; one less still fits.
  for (const Row& row : {Row{0xFFFFFFFEull, false}, Row{0xFFFFFFFFull, true}}) {
    SCOPED_TRACE(row.size);
    ScratchDir dir;
    fs::create_directories(dir / "src");
    { std::ofstream(dir / "src/big.bin"); }
    fs::resize_file(dir / "src/big.bin", row.size);  // sparse: zeros without the disk space
    ASSERT_TRUE(AddTree(dir / "z.zip", dir / "src").empty());
    auto file = ReadBytes(dir / "z.zip");
    Headers h = Locate(file, "big.bin");
    EXPECT_EQ(U16At(file, h.local + 4), row.zip64 ? 45 : 20);
    EXPECT_EQ(U32At(file, h.local + 22), row.zip64 ? 0xFFFFFFFFu : row.size);
    uint16_t nameLen = U16At(file, h.local + 26);
    // The zeros compress far below 4 GiB, so the central header keeps the compressed size in its
    // 32-bit field in both rows.
    uint32_t comp = U32At(file, h.central + 20);
    if (row.zip64) {
      // The Zip64 field comes first in the extra area. In the local header it holds both sizes, 8
      // bytes each, the uncompressed one first.
      size_t z = h.local + 30 + nameLen;
      EXPECT_EQ(U16At(file, z), 1);
      EXPECT_EQ(U16At(file, z + 2), 16);
      EXPECT_EQ(U64At(file, z + 4), row.size);
      EXPECT_EQ(U64At(file, z + 12), comp);
      size_t cz = h.central + 46 + nameLen;
      EXPECT_EQ(U16At(file, cz), 1);
      EXPECT_EQ(U16At(file, cz + 2), 8);  // only the uncompressed size is escaped
      EXPECT_EQ(U64At(file, cz + 4), row.size);
    } else {
      // Without Zip64 the Unicode name field takes the first place.
      EXPECT_EQ(U16At(file, h.local + 30 + nameLen), 0x554E);
    }
    EXPECT_TRUE(TestArchive(dir / "z.zip").empty());
  }
}

TEST(ZipExceptionMessages, NumbersMessagesAndFormatting) {
  struct Row { int native; std::vector<std::wstring> args; std::wstring name; int code; std::wstring message; };
  const Row rows[] = {
      {33, {L"C:\\f.txt"}, L"Archiver", 12, L"Archiver: Cannot open file \"C:\\f.txt\" - Native error: 00033"},
      {8, {}, L"Archiver", 4,
       L"Archiver: Invalid size or check sum of file or unsupported compression format - Native error: 00008"},
      {34, {L"10", L"4"}, L"", 17, L"Invalid compressed size, rfs.size = 10, count = 4 - Native error: 00034"},
      {61, {L"p"}, L"Archiver", 36, L"Archiver: File name is too long: \r\n\"p\" - Native error: 00061"},
      {65, {}, L"Archiver", 39, L"Archiver: Disk is full. There is not enough free space on disk. - Native error: 00065"},
      {67, {}, L"", 40, L"Invalid password. Cannot decompress encrypted file. - Native error: 00067"},
      {99, {}, L"", 0, L"Unknown error - Native error: 00099"},
  };
  for (const Row& row : rows) {
    // The name becomes a prefix with a colon and is dropped when empty. The native number is
    // padded to five digits, so 8 reads 00008.
    EZipException e(row.native, row.args, row.name);
    EXPECT_EQ(e.NativeError(), row.native);
    EXPECT_EQ(e.ErrorCode(), row.code);
    EXPECT_EQ(e.Message(), row.message);
  }
  // The whole table: a few pairs in each stretch, and every code has a text.
  const std::pair<int, int> pairs[] = {{0, 0},   {4, 1},   {5, 2},   {12, 6},  {19, 9},  {26, 13}, {32, 16},
                                       {40, 22}, {45, 24}, {46, 25}, {48, 27}, {55, 32}, {57, 27}, {59, 34},
                                       {60, 35}, {62, 37}, {64, 38}, {66, 39}, {67, 40}, {68, 41}, {69, 0},  {-1, 0}};
  // Different natives can share a code, as 48 and 57 share 27, and numbers the table does not
  // know, such as -1, give 0.
  for (auto [native, code] : pairs) EXPECT_EQ(EZipException::ErrorCodeOf(native), code) << native;
  // Codes run from 0 to 41, and 42 is the first without a text. Adding a code means moving this
  // limit and the check after it.
  for (int code = 0; code <= 41; ++code) EXPECT_FALSE(EZipException::MessageText(code).empty()) << code;
  EXPECT_TRUE(EZipException::MessageText(42).empty());
}

// The system's reason travels with the error: in the message's own placeholder where it has one,
// otherwise on a line of its own after the unchanged message.
TEST(ZipExceptionMessages, TheSystemsReasonFollowsTheMessage) {
  struct Row { int native; std::wstring arg; int systemCode; std::wstring systemText; std::wstring message; };
  const Row rows[] = {
      {19, L"C:\\no\\x.zip", 3, L"The system cannot find the path specified.",
       L"Archiver: Cannot create file \"C:\\no\\x.zip\" - Native error: 00019\r\n"
       L"The system cannot find the path specified."},
      {33, L"C:\\f.txt", 32, L"The process cannot access the file because it is being used by another process.",
       L"Archiver: Cannot open file \"C:\\f.txt\" - Native error: 00033\r\n"
       L"The process cannot access the file because it is being used by another process."},
      {68, L"C:\\d", 5, L"Access is denied.",
       L"Archiver: Cannot list folder \"C:\\d\": Access is denied. - Native error: 00068"},
      // A code the system has no text for still says which one it was.
      {19, L"x.zip", 1234, L"", L"Archiver: Cannot create file \"x.zip\" - Native error: 00019\r\nSystem error 1234"},
      {19, L"x.zip", 0, L"", L"Archiver: Cannot create file \"x.zip\" - Native error: 00019"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(WideToUtf8(row.message));
    FsError reason;
    reason.code = row.systemCode;
    reason.text = row.systemText;
    // The message for 68 has a placeholder for the reason, so the text goes there and is not
    // repeated below. With code 1234 and no text the number is shown instead; with code 0 and no
    // text nothing is added.
    EZipException e(row.native, {row.arg}, L"Archiver", reason);
    EXPECT_EQ(e.NativeError(), row.native);
    EXPECT_EQ(e.SystemCode(), row.systemCode);
    EXPECT_EQ(e.SystemText(), row.systemText);
    EXPECT_EQ(e.Message(), row.message);
    EXPECT_EQ(std::string(e.what()), WideToUtf8(row.message));
  }
}

}  // namespace
}  // namespace brv::zip::test
