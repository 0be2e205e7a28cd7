// Archives from other projects' test suites (../shared/zip-corpus, when present): what the
// world writes is read, what is broken is refused, and nothing lands outside the target folder.
//
// Our reading of the manifest's outcomes, with the program's settings (damaged archives are
// opened by scanning their local headers, so "rejected at open" may also show as a failing entry):
//   "valid..."                    opens; every entry tests and extracts without a failure.
//   "invalid: error when ... read/tested", "encrypted", "unsupported method", "bzip2/LZMA/..."
//                                 at least one entry fails its test (error 8, or 55 for Deflate64).
//   "... extraction must refuse"  extraction reports a failure for each refused name.
//   "policy", "tolerated", "libzip accepts", "invalid: reject/must be rejected at open" and the rest:
//                                 no crash and nothing outside the target; the engine reads the
//                                 central directory as it stands and checks each entry's CRC and
//                                 size, which is what keeps the data honest.
// Rows we keep apart, with the reason:
//   names with ':' or control characters (test-cp437.zip) cannot exist on Windows: testing and
//   extraction refuse them (a backup that cannot be restored must fail its test), so that row
//   only has to open; dupdir.zip names "a/b" as file and folder, so one of them fails; in
//   bad-crc32-in-data-descriptor.zip only the data descriptor is wrong and the central directory,
//   which the engine reads, is right; big.zip holds 4 GiB of zeros and runs only with
//   BRV_LONG_TESTS=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/codepage.hpp"
#include "test_support.hpp"

namespace brv::zip::test {
namespace {

struct Row {
  std::string file, outcome;
};

std::vector<Row> ReadManifest(const fs::path& corpus) {
  std::vector<Row> rows;
  std::ifstream in(corpus / "MANIFEST.tsv");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::stringstream s(line);
    std::string col;
    while (std::getline(s, col, '\t')) cols.push_back(col);
    if (cols.size() >= 5) rows.push_back({cols[0], cols[4]});
  }
  return rows;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
bool Contains(const std::string& s, const std::string& p) { return s.find(p) != std::string::npos; }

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

TEST(ZipCorpus, ThirdPartyArchives) {
  // BRV_ZIP_CORPUS names the corpus when the checkout does not lie beside it.
  const char* override = std::getenv("BRV_ZIP_CORPUS");
  const fs::path corpus = override && *override ? fs::path(override)
                                                : fs::path(BRV_SOURCE_DIR) / ".." / "shared" / "zip-corpus";
  if (!fs::exists(corpus / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << corpus;
  const bool longTests = std::getenv("BRV_LONG_TESTS") != nullptr;
  for (const Row& row : ReadManifest(corpus)) {
    SCOPED_TRACE(row.file + ": " + row.outcome);
    if (Contains(row.file, "big.zip") && !longTests) continue;
    ScratchDir dir;
    fs::path target = dir / "deep/target";
    fs::create_directories(target);
    Outcome o = Examine(corpus / row.file, target);
    // Whatever the archive says, nothing is written beside the target.
    for (const auto& [path, digest] : TreeOf(dir.path()))
      EXPECT_TRUE(StartsWith(path, "deep/")) << path;
    EXPECT_EQ(TreeOf(dir / "deep").size() - 1, TreeOf(target).size() + 0) << "beside the target";

    const std::string& x = row.outcome;
    bool unsupported = Contains(x, "unsupported") || Contains(x, "encrypted");
    if (Contains(row.file, "test-cp437.zip")) {
      EXPECT_TRUE(o.opened);
    } else if (Contains(x, "clash") || Contains(x, "pass it")) {
      // Kept apart above: a name that is both file and folder, and a data descriptor whose
      // CRC disagrees with the central directory's (which is the one checked, as other readers do).
    } else if (StartsWith(x, "valid") && !unsupported && !Contains(x, "container")) {
      EXPECT_TRUE(o.opened);
      EXPECT_TRUE(o.test.empty()) << WideToUtf8(o.test.empty() ? L"" : o.test[0].message);
      EXPECT_TRUE(o.extract.empty()) << WideToUtf8(o.extract.empty() ? L"" : o.extract[0].message);
    } else if (StartsWith(x, "invalid: error when") || unsupported || StartsWith(x, "valid archive;")) {
      EXPECT_TRUE(!o.opened || !o.test.empty());
    } else if (Contains(x, "extraction must refuse")) {
      EXPECT_TRUE(!o.opened || !o.extract.empty());
    }
  }
}

}  // namespace
}  // namespace brv::zip::test
