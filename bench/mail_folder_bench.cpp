// Times a restore of one folder from a large mail archive: the folder tree read from the
// archive's directory, and the test and extraction of one folder of 1,000 files, from an
// archive of 100,000 members and from one of 10,000, so that the two can be compared. The
// whole archive's test is timed beside them for scale.
// Usage: mail_folder_bench [WORK_FOLDER] [MEMBERS]   (default build/bench, 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "restore/mail_folders.hpp"
#include "restore/zip_restore_archives.hpp"
#include "zip/zip_archiver.hpp"

namespace fs = std::filesystem;
using namespace brv;
using namespace brv::catalogue;

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs f exactly once and returns the wall time in seconds, so f keeps its results by writing to
// variables it captured by reference.
template <typename F>
double Timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return Seconds(std::chrono::steady_clock::now() - start);
}

// A mail folder of `members` files: accounts of ten folders of 100 messages each, and the
// account "Big" whose folder "Inbox" holds the 1,000 messages to restore.
fs::path MakeMail(const fs::path& work, int members) {
  // The folder's name carries the count, so each size has its own mail folder, and one that exists
  // is reused without a look inside. After a change to the messages made here, this folder and the
  // matching archive have to be deleted, or the old content is timed again.
  const fs::path mail = work / ("mail-folders-" + std::to_string(members));
  if (fs::exists(mail)) return mail;
  const fs::path building = mail.string() + ".tmp";
  // The mail is built under a .tmp name and renamed at the end. A run that is cut short leaves
  // only the .tmp folder, which is cleared here, so the final name stands for a finished set.
  fs::remove_all(building);
  // The fixed start value gives the same texts on each fresh build, which keeps the figures of two
  // runs comparable. The lambda below holds the seed by reference, so the sequence goes on from
  // message to message and the bodies differ.
  unsigned seed = 12345;
  auto message = [&seed](int n) {
    std::string text = "From: sender" + std::to_string(n) + "@example.org\r\nSubject: message " + std::to_string(n) +
                       "\r\n\r\n";
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The shift keeps the upper 12 bits of a 32-bit value, so the words run from word0 to
      // word4095. A line ends after every tenth word: 40 words make four lines.
      text += "word" + std::to_string(seed >> 20) + (i % 10 == 9 ? "\r\n" : " ");
    }
    return text;
  };
  int made = 0;
  auto put = [&](const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << message(made++);
  };
  // These 1,000 files are made whatever `members` says, so a smaller count still yields 1,000. For
  // 10,000 the loops below add the other 9,000 as the accounts Acc0 to Acc8, each with 10 folders
  // of 100.
  for (int i = 0; i < 1000; ++i) put(building / "Big" / "Inbox" / ("msg" + std::to_string(i) + ".tbb"));
  for (int account = 0; made < members; ++account)
    for (int folder = 0; folder < 10 && made < members; ++folder)
      for (int i = 0; i < 100 && made < members; ++i)
        put(building / ("Acc" + std::to_string(account)) / ("Folder" + std::to_string(folder)) /
            ("msg" + std::to_string(i) + ".tbb"));
  fs::rename(building, mail);
  return mail;
}

fs::path MakeArchive(const fs::path& work, int members) {
  const fs::path archive = work / ("TB_Mails-" + std::to_string(members) + ".zip");
  // An existing archive is taken as it is, and then the mail folder is neither needed nor built.
  if (fs::exists(archive)) return archive;
  const fs::path mail = MakeMail(work, members);
  zip::TZipArchiver archiver;
  zip::ApplyProgramSettings(archiver);
  archiver.FileName = archive.wstring() + L".tmp";
  archiver.OpenArchive(zip::kModeCreate);
  archiver.BaseDir = mail.wstring();
  archiver.AddFiles(L"*.*", zip::kDefaultSearchAttr, L"");
  archiver.CloseArchive();
  // The rename waits for CloseArchive, so the final name never stands for an archive still being
  // written.
  fs::rename(archive.string() + ".tmp", archive);
  return archive;
}

size_t FilesBelow(const fs::path& folder) {
  size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) count += entry.is_regular_file();
  return count;
}

struct Figures {
  size_t members = 0, folders = 0, restored = 0;
  double open = 0, tree = 0, inspect = 0, extract = 0, whole = 0;
};

// Making the archive and clearing folders stay outside the Timed calls, so the figures hold only
// the work on the archive. One archiver serves all the steps, one after the other.
Figures Run(const fs::path& work, int members) {
  const fs::path archive = MakeArchive(work, members);
  zip::TZipArchiver archiver;
  zip::ApplyProgramSettings(archiver);
  ZipRestoreArchives archives(archiver, [] { return false; });
  Figures f;
  // Reading the directory, which every operation on the archive begins with.
  f.open = Timed([&] {
    archiver.FileName = archive.wstring();
    archiver.OpenArchive(zip::kModeReadDenyNone);
    archiver.CloseArchive();
  });
  std::vector<MailFolderNode> tree;
  // This time covers listing the members as well as building the tree from them.
  f.tree = Timed([&] {
    std::vector<ArchiveMember> list;
    for (auto& [name, size] : archives.Members(archive.wstring())) list.push_back({std::move(name), size, false});
    f.members = list.size();
    tree = BuildMailFolderTree(list);
  });
  // Counts each top node and its direct children, which is enough for mail only two levels deep:
  // Big with its Inbox counts as 2, an account with ten folders as 11.
  for (const MailFolderNode& account : tree) f.folders += 1 + account.children.size();
  const fs::path into = work / ("restored-" + std::to_string(members));
  // Files left by a run that was cut short would be counted as restored, so the target starts
  // empty.
  fs::remove_all(into);
  fs::create_directories(into);
  f.inspect = Timed([&] { archives.InspectFolder(archive.wstring(), L"Big\\Inbox"); });
  f.extract = Timed([&] { archives.ExtractFolder(archive.wstring(), L"Big\\Inbox", into.wstring()); });
  // The count has to come before the folder is removed again, and it is not part of the extraction
  // time.
  f.restored = FilesBelow(into);
  fs::remove_all(into);
  f.whole = Timed([&] { archives.Inspect(archive.wstring()); });
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::path("build/bench");
  const int members = argc > 2 ? std::atoi(argv[2]) : 100000;
  fs::create_directories(work);
  std::printf("%-9s %8s %8s %8s %9s %12s %13s %12s %10s\n", "members", "folders", "open s", "tree s", "restored",
              "test 1000 s", "unpack 1000 s", "whole test s", "one/whole");
  // The small archive comes first. Both hold the same 1,000 messages in Big\Inbox, so a difference
  // in the one-folder times comes from the size of the archive around them.
  for (const int count : {members / 10, members}) {
    const Figures f = Run(work, count);
    std::printf("%-9zu %8zu %8.3f %8.3f %9zu %12.3f %13.3f %12.3f %9.1f%%\n", f.members, f.folders, f.open, f.tree,
                f.restored, f.inspect, f.extract, f.whole, 100.0 * (f.inspect + f.extract) / f.whole);
    // The 1000 is the number of messages MakeMail puts into Big\Inbox; the two have to change
    // together. A wrong count ends the run with status 1, after its row has been printed.
    if (f.restored != 1000) {
      std::fprintf(stderr, "mail_folder_bench: %zu files restored instead of 1000\n", f.restored);
      return 1;
    }
  }
  return 0;
}
