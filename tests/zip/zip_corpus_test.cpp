// Archives from other projects' test suites, read where they lie (../shared/zip-corpus beside the
// checkout, or beside the main checkout for a worktree; BRV_ZIP_CORPUS names another place; never
// copied into the project): what the world writes is read, what is broken is refused, and nothing
// lands outside the target folder. Each file of the corpus has its row below, and each row its
// file, so that a file added to the corpus waits for someone to say what it must do.
//
// What a row asks, with the program's settings (damaged archives are opened by scanning their
// local headers, so a refusal at open may also show as a failing entry):
//   kReads           opens; every entry tests and extracts without a failure (kReadsLong: the
//                    same, for big.zip's 4 GiB of zeros, only with BRV_LONG_TESTS=1).
//   kFailsTest       refused at open, or at least one entry fails its test: damaged data,
//                    encryption, or a method the engine lacks (error 8, or 55 for Deflate64).
//   kRefusesExtract  refused at open, or extraction reports a failure for a refused name.
//   kOpens           test-cp437.zip: its names with ':' or control characters cannot exist on
//                    Windows, so testing and extraction refuse them (a backup that cannot be
//                    restored must fail its test); it only has to open.
//   kSurvives        no crash and nothing outside the target: archives the other readers disagree
//                    on, that are no archive at all, or whose faults lie where the engine does not
//                    look (it reads the central directory as it stands and checks each entry's CRC
//                    and size, which is what keeps the data honest). Among them dupdir.zip, which
//                    names "a/b" as file and folder, so one of them fails, and
//                    bad-crc32-in-data-descriptor.zip, where only the data descriptor is wrong and
//                    the central directory, which the engine reads, is right.
//
// Without the corpus the test is skipped with a message, unless BRV_REQUIRE_ZIP_CORPUS is set (as
// scripts/test does), when it fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "common/codepage.hpp"
#include "test_support.hpp"

namespace brv::zip::test {
namespace {

enum Expect { kReads, kReadsLong, kFailsTest, kRefusesExtract, kOpens, kSurvives };

struct Row {
  const char* file;
  Expect expect;
};

const Row kRows[] = {
      {"go/comment-truncated.zip", kSurvives},
      {"go/crc32-not-streamed.zip", kReads},
      {"go/dd.zip", kReads},
      {"go/dupdir.zip", kSurvives},
      {"go/go-no-datadesc-sig.zip", kReads},
      {"go/go-no-datadesc-sig.zip.base64", kSurvives},
      {"go/go-with-datadesc-sig.zip", kReads},
      {"go/gophercolor16x16.png", kSurvives},
      {"go/readme.notzip", kSurvives},
      {"go/readme.zip", kReads},
      {"go/subdir.zip", kReads},
      {"go/symlink.zip", kReads},
      {"go/test-badbase.zip", kSurvives},
      {"go/test-baddirsz.zip", kSurvives},
      {"go/test-prefix.zip", kReads},
      {"go/test-trailing-junk.zip", kReads},
      {"go/test.zip", kReads},
      {"go/time-22738.zip", kReads},
      {"go/time-7zip.zip", kReads},
      {"go/time-go.zip", kReads},
      {"go/time-infozip.zip", kReads},
      {"go/time-osx.zip", kReads},
      {"go/time-win7.zip", kReads},
      {"go/time-winrar.zip", kReads},
      {"go/time-winzip.zip", kReads},
      {"go/unix.zip", kReads},
      {"go/utf8-7zip.zip", kReads},
      {"go/utf8-infozip.zip", kReads},
      {"go/utf8-osx.zip", kReads},
      {"go/utf8-winrar.zip", kReads},
      {"go/utf8-winzip.zip", kReads},
      {"go/winxp.zip", kReads},
      {"go/zip64-2.zip", kReads},
      {"go/zip64.zip", kReads},
      {"go-inline/bad-crc32-in-data-descriptor.zip", kSurvives},
      {"go-inline/baseoffset-plus-overflow.zip", kSurvives},
      {"go-inline/big.zip", kReadsLong},
      {"go-inline/biggest.zip", kReads},
      {"go-inline/compressed-directory.zip", kReads},
      {"go-inline/crc32-not-streamed-corrupt.zip", kFailsTest},
      {"go-inline/cve-2021-27919-dotdot.zip", kRefusesExtract},
      {"go-inline/cve-2021-33196-filecount.zip", kSurvives},
      {"go-inline/cve-2021-39293-dirsize.zip", kSurvives},
      {"go-inline/cve-2021-41772-slashnames.zip", kRefusesExtract},
      {"go-inline/issue10956-malformed.zip", kSurvives},
      {"go-inline/issue10957-short.zip", kSurvives},
      {"go-inline/issue11146-truncated-dd.zip", kFailsTest},
      {"go-inline/issue12449-not-zip64.zip", kReads},
      {"go-inline/r.zip", kReads},
      {"libzip/aaaaaaaa-stored.zip", kReads},
      {"libzip/bigzero-zip.zip", kSurvives},
      {"libzip/bogus.zip", kSurvives},
      {"libzip/broken.zip", kFailsTest},
      {"libzip/encrypt-aes128.zip", kFailsTest},
      {"libzip/encrypt.zip", kFailsTest},
      {"libzip/extra_field_align_1-0.zip", kSurvives},
      {"libzip/extra_field_align_1-ef_00.zip", kSurvives},
      {"libzip/extra_field_align_1-ef_ff.zip", kSurvives},
      {"libzip/extra_field_align_1-ff.zip", kSurvives},
      {"libzip/extra_field_align_2-0.zip", kSurvives},
      {"libzip/extra_field_align_2-ef_00.zip", kSurvives},
      {"libzip/extra_field_align_2-ef_ff.zip", kSurvives},
      {"libzip/extra_field_align_2-ff.zip", kSurvives},
      {"libzip/extra_field_align_3-0.zip", kSurvives},
      {"libzip/extra_field_align_3-ef_00.zip", kSurvives},
      {"libzip/extra_field_align_3-ef_ff.zip", kSurvives},
      {"libzip/extra_field_align_3-ff.zip", kSurvives},
      {"libzip/extra_field_align_4-ff.zip", kSurvives},
      {"libzip/filename_duplicate.zip", kSurvives},
      {"libzip/filename_duplicate_empty.zip", kRefusesExtract},
      {"libzip/filename_empty.zip", kRefusesExtract},
      {"libzip/fileorder.zip", kReads},
      {"libzip/foo-stored.zip", kReads},
      {"libzip/gap.zip", kSurvives},
      {"libzip/hmac-error.zip", kFailsTest},
      {"libzip/incons-archive-comment-longer.zip", kSurvives},
      {"libzip/incons-archive-comment-shorter.zip", kSurvives},
      {"libzip/incons-cdoffset.zip", kSurvives},
      {"libzip/incons-cdsize-large.zip", kSurvives},
      {"libzip/incons-cdsize-small.zip", kSurvives},
      {"libzip/incons-central-compression-method.zip", kSurvives},
      {"libzip/incons-central-compsize-larger-toolarge.zip", kSurvives},
      {"libzip/incons-central-compsize-larger.zip", kSurvives},
      {"libzip/incons-central-compsize-smaller.zip", kSurvives},
      {"libzip/incons-central-crc.zip", kSurvives},
      {"libzip/incons-central-date.zip", kSurvives},
      {"libzip/incons-central-file-comment-longer.zip", kSurvives},
      {"libzip/incons-central-file-comment-shorter.zip", kSurvives},
      {"libzip/incons-central-file-comment-utf8-ascii.zip", kSurvives},
      {"libzip/incons-central-magic-bad.zip", kSurvives},
      {"libzip/incons-central-magic-bad2.zip", kSurvives},
      {"libzip/incons-central-size-larger.zip", kSurvives},
      {"libzip/incons-data.zip", kFailsTest},
      {"libzip/incons-ef-central-size-wrong.zip", kSurvives},
      {"libzip/incons-ef-local-dupe-utf8comment.zip", kSurvives},
      {"libzip/incons-ef-local-dupe-utf8name.zip", kSurvives},
      {"libzip/incons-ef-local-dupe-zip64-v1.zip", kSurvives},
      {"libzip/incons-ef-local-dupe-zip64-v2.zip", kSurvives},
      {"libzip/incons-ef-local-id-size.zip", kSurvives},
      {"libzip/incons-ef-local-id.zip", kSurvives},
      {"libzip/incons-ef-local-size.zip", kSurvives},
      {"libzip/incons-ef-local-utf8name-ascii.zip", kSurvives},
      {"libzip/incons-eocd-magic-bad.zip", kSurvives},
      {"libzip/incons-eocd64-gap.zip", kSurvives},
      {"libzip/incons-eocd64.zip", kSurvives},
      {"libzip/incons-file-count-high.zip", kSurvives},
      {"libzip/incons-file-count-low.zip", kSurvives},
      {"libzip/incons-file-count-overflow.zip", kSurvives},
      {"libzip/incons-filename-nul-byte.zip", kSurvives},
      {"libzip/incons-gap-before-cd.zip", kSurvives},
      {"libzip/incons-gap-before-eocd.zip", kSurvives},
      {"libzip/incons-gap-before-local.zip", kSurvives},
      {"libzip/incons-local-compression-method.zip", kSurvives},
      {"libzip/incons-local-compsize-larger.zip", kSurvives},
      {"libzip/incons-local-compsize-smaller.zip", kSurvives},
      {"libzip/incons-local-crc.zip", kSurvives},
      {"libzip/incons-local-filename-long.zip", kSurvives},
      {"libzip/incons-local-filename-missing.zip", kSurvives},
      {"libzip/incons-local-filename-short.zip", kSurvives},
      {"libzip/incons-local-filename.zip", kSurvives},
      {"libzip/incons-local-magic-bad.zip", kSurvives},
      {"libzip/incons-local-size-larger.zip", kSurvives},
      {"libzip/incons-stored-size.zip", kSurvives},
      {"libzip/incons-streamed-2.zip", kSurvives},
      {"libzip/incons-streamed.zip", kSurvives},
      {"libzip/incons-trailing-garbage.zip", kSurvives},
      {"libzip/incons-zip64-checkcons-overflow.zip", kSurvives},
      {"libzip/junk-at-end.zip", kReads},
      {"libzip/junk-at-start.zip", kReads},
      {"libzip/manyfiles-zip.zip", kSurvives},
      {"libzip/multidisk.zip", kSurvives},
      {"libzip/streamed-zip64.zip", kReads},
      {"libzip/streamed.zip", kReads},
      {"libzip/test-cp437-fc-utf-8-filename.zip", kReads},
      {"libzip/test-cp437.zip", kOpens},
      {"libzip/test-utf8-unmarked.zip", kReads},
      {"libzip/test-utf8.zip", kReads},
      {"libzip/test.zip", kReads},
      {"libzip/testbzip2.zip", kFailsTest},
      {"libzip/testcomment.zip", kReads},
      {"libzip/testdeflated.zip", kReads},
      {"libzip/testdeflated2.zip", kReads},
      {"libzip/testdir.zip", kReads},
      {"libzip/testempty.zip", kReads},
      {"libzip/testextrabytes.zip", kSurvives},
      {"libzip/testfile-UTF8.zip", kReads},
      {"libzip/testfile-cp437.zip", kReads},
      {"libzip/testfile-long-comment.zip", kReads},
      {"libzip/testfile-lzma.zip", kFailsTest},
      {"libzip/testfile-stored-dos.zip", kReads},
      {"libzip/testfile-truncated.zip", kSurvives},
      {"libzip/testfile-xz.zip", kFailsTest},
      {"libzip/testfile-zstd.zip", kFailsTest},
      {"libzip/teststdin.zip", kReads},
      {"libzip/teststored.zip", kReads},
      {"libzip/utf-8-standardization-input.zip", kReads},
      {"libzip/zip-in-archive-comment.zip", kSurvives},
      {"libzip/zip64-3mf.zip", kReads},
      {"libzip/zip64-in-archive-comment.zip", kSurvives},
      {"libzip/zip64.zip", kReads},
      {"cpython/exe_with_z64", kReads},
      {"cpython/exe_with_zip", kReads},
      {"cpython/zip_cp437_header.zip", kReads},
      {"cpython/zipdir.zip", kReads},
      {"cpython-inline/badcrc-bzip2.zip", kFailsTest},
      {"cpython-inline/badcrc-deflate.zip", kFailsTest},
      {"cpython-inline/badcrc-lzma.zip", kFailsTest},
      {"cpython-inline/badcrc-stored.zip", kFailsTest},
      {"cpython-inline/full-overlap.zip", kSurvives},
      {"cpython-inline/quoted-overlap.zip", kSurvives},
};

// The places the corpus may lie, in the order they are tried.
std::vector<fs::path> CorpusPlaces() {
  const char* named = std::getenv("BRV_ZIP_CORPUS");
  if (named && *named) return {fs::path(named)};
  // Beside the checkout, or beside the main checkout for a worktree under it.
  const fs::path source(BRV_SOURCE_DIR);
  const fs::path beside = fs::path("..") / "shared" / "zip-corpus";
  return {source / beside, source / ".." / beside};
}

// The files the manifest lists, from its first column.
std::set<std::string> ManifestFiles(const fs::path& corpus) {
  std::set<std::string> files;
  std::ifstream in(corpus / "MANIFEST.tsv");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    const std::string file = line.substr(0, line.find('\t'));
    if (!file.empty()) files.insert(file);
  }
  return files;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

struct Outcome {
  bool opened = false;
  std::vector<Failure> test, extract;
};

Outcome Examine(const fs::path& archive, const fs::path& target) {
  Outcome o;
  try {
    o.test = TestArchive(archive);
    o.opened = true;
    o.extract = ExtractTree(archive, target);
  } catch (const EZipException&) {
    // Refused at open: one of the accepted outcomes for damaged archives.
  }
  return o;
}

std::string FirstMessage(const std::vector<Failure>& failures) {
  return failures.empty() ? std::string() : WideToUtf8(failures[0].message);
}

TEST(ZipCorpus, ThirdPartyArchives) {
  std::optional<fs::path> corpus;
  std::string looked;
  for (const fs::path& place : CorpusPlaces()) {
    if (!corpus && fs::exists(place / "MANIFEST.tsv")) corpus = place;
    looked += " " + place.string();
  }
  if (!corpus) {
    if (std::getenv("BRV_REQUIRE_ZIP_CORPUS")) FAIL() << "no zip corpus (MANIFEST.tsv) at" << looked;
    GTEST_SKIP() << "no zip corpus (MANIFEST.tsv) at" << looked << ": the third-party archives are not read";
  }
  std::set<std::string> tabled;
  for (const Row& row : kRows) tabled.insert(row.file);
  EXPECT_EQ(ManifestFiles(*corpus), tabled) << "the corpus and this test's rows name different files";

  const bool longTests = std::getenv("BRV_LONG_TESTS") != nullptr;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.file);
    if (row.expect == kReadsLong && !longTests) continue;
    ScratchDir dir;
    fs::path target = dir / "deep/target";
    fs::create_directories(target);
    const Outcome o = Examine(*corpus / row.file, target);
    // Whatever the archive says, nothing is written beside the target.
    for (const auto& [path, digest] : TreeOf(dir.path()))
      EXPECT_TRUE(StartsWith(path, "deep/")) << path;
    EXPECT_EQ(TreeOf(dir / "deep").size() - 1, TreeOf(target).size() + 0) << "beside the target";

    switch (row.expect) {
      case kReads:
      case kReadsLong:
        EXPECT_TRUE(o.opened);
        EXPECT_TRUE(o.test.empty()) << FirstMessage(o.test);
        EXPECT_TRUE(o.extract.empty()) << FirstMessage(o.extract);
        break;
      case kFailsTest:
        EXPECT_TRUE(!o.opened || !o.test.empty());
        break;
      case kRefusesExtract:
        EXPECT_TRUE(!o.opened || !o.extract.empty());
        break;
      case kOpens:
        EXPECT_TRUE(o.opened);
        break;
      case kSurvives:
        break;
    }
  }
}

}  // namespace
}  // namespace brv::zip::test
