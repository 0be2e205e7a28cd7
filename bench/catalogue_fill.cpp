// Times the filling of the backup list from a catalogue of 1,000 sets, each holding a few
// files, against `du -sb` over the same folders, and checks that the size walk lists every
// folder once. Usage: catalogue_fill_bench [WORK_FOLDER] [SETS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ini/posix_file_store.hpp"
#include "ini/settings_file.hpp"
#include "catalogue/backup_list.hpp"
#include "catalogue/file_system_disk.hpp"
#include "catalogue/settings_catalogue_store.hpp"

namespace fs = std::filesystem;
using namespace brv::catalogue;

namespace {

// Counts how often each folder is listed while the inherited disk does the real work, so one fill
// serves both the timing and the check for repeated reads.
class CountingDisk : public FileSystemDisk {
 public:
  explicit CountingDisk(brv::FileStore& files) : FileSystemDisk(files) {}
  std::map<std::wstring, int> listings;
  // The key is the folder text exactly as the caller passes it; two spellings of one folder would
  // count as two entries.
  std::vector<brv::FolderEntry> List(const std::wstring& folder) override {
    ++listings[folder];
    return FileSystemDisk::List(folder);
  }
};

// Answers without a user: built-in texts come back as given, notices are dropped and questions get
// a no, so the fill cannot stop to wait for input.
class Silent : public CatalogueMessages {
 public:
  std::wstring Text(const std::wstring&, const std::wstring& builtIn) const override { return builtIn; }
  void Show(const std::wstring&) override {}
  bool Ask(const std::wstring&) override { return false; }
};

void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Makes a distinct date-like name from the index. Day, month and year advance like the wheels of a
// counter, with 28 * 12 = 336 names to a year: i = 999 gives 20_12_2022#15_39_16.
std::string SetName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%02d_%02d_20%02d#%02d_%02d_%02d", i % 28 + 1, i / 28 % 12 + 1, 20 + i / 336,
                i % 24, i % 60, i / 60 % 60);
  return name;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const fs::path work = fs::absolute(argc > 1 ? argv[1] : "build/bench/catalogue");
  const int sets = argc > 2 ? std::atoi(argv[2]) : 1000;
  const fs::path root = work / "sets";
  const fs::path settings = work / "brv_settings.dat";
  // The settings file marks a finished set of test folders, which later runs reuse. SETS has to
  // match the count they were built with, or the row count test at the end fails; take a new
  // WORK_FOLDER for another count.
  if (!fs::exists(settings)) {
    fs::create_directories(root);
    std::string catalogue = "[INFOS]\r\nlang=1\r\n[BCK]\r\n";
    for (int i = 0; i < sets; ++i) {
      const std::string name = SetName(i);
      const fs::path set = root / name;
      fs::create_directories(set);
      Put(set / "bck_info.dat", "[INFOS]\r\nTB_Mail_Dir=C:\\Mail\r\nTB_Prog_Dir=C:\\TB\r\nTB_Reg=TheBat!.reg\r\n");
      Put(set / "TB_Mails.zip", std::string(20000 + i, 'm'));
      Put(set / "TB_Prog.zip", std::string(9000, 'p'));
      Put(set / "TheBat!.reg", std::string(700, 'r'));
      catalogue += name + "=" + (set.string()) + "\\\r\n";
    }
    // Written last: a run broken off while making the sets leaves no settings file, so the next
    // run builds them again.
    Put(settings, catalogue);
  }

  brv::PosixFileStore files;
  brv::SettingsFile file(settings.wstring(), files);
  SettingsCatalogueStore store(file);
  CountingDisk disk(files);
  Silent messages;
  // The clock starts after the store and the disk are built, so it covers ReadBackupList alone.
  const auto start = std::chrono::steady_clock::now();
  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);
  const double fill = Seconds(std::chrono::steady_clock::now() - start);

  const auto duStart = std::chrono::steady_clock::now();
  const int duStatus = std::system(("du -sb '" + root.string() + "' >/dev/null").c_str());
  const double du = Seconds(std::chrono::steady_clock::now() - duStart);

  int repeated = 0;
  // Adds 0 or 1 per folder, so a folder read three times still counts once here.
  for (const auto& [folder, count] : disk.listings) repeated += count > 1;
  std::printf("sets listed: %zu of %d\n", rows.size(), sets);
  // A du time below a millisecond is taken as 0.001 s, which avoids a division by zero: a fill of
  // 0.05 s would then print a ratio of 50.00.
  std::printf("fill: %.3f s   du -sb: %.3f s   ratio %.2f%s\n", fill, du, fill / (du > 0.001 ? du : 0.001),
              duStatus == 0 ? "" : "  (du failed)");
  std::printf("folders listed: %zu, listed more than once: %d\n", disk.listings.size(), repeated);
  // The du time and exit status are only reported; they do not change the verdict.
  const bool ok = rows.size() == static_cast<size_t>(sets) && repeated == 0 && fill < 1.0;
  std::printf("%s\n", ok ? "OK: under one second, every folder read once" : "FAILED");
  return ok ? 0 : 1;
}
