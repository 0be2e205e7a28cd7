// Times the filling of the backup list from a catalogue of 1,000 sets, each holding a few
// files, against `du -sb` over the same folders, and checks that the size walk lists every
// folder once. Then times the list's marks: the keep marks and the sets the retention rule
// (keep the newest 30) would remove at the next backup, as the list computes them.
// Usage: catalogue_fill_bench [WORK_FOLDER] [SETS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/codepage.hpp"
#include "ini/posix_file_store.hpp"
#include "ini/settings_file.hpp"
#include "catalogue/backup_list.hpp"
#include "restore/file_system_disk.hpp"
#include "catalogue/keep_marks.hpp"
#include "catalogue/retention_preview.hpp"
#include "catalogue/retention_run.hpp"
#include "catalogue/settings_catalogue_store.hpp"
#include "restore/settings_check_marks.hpp"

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

// The rule takes sets only from a folder on a drive, as on Windows: for the marks the sets lie
// in D:\Backup, which this disk maps onto the bench's folder of sets.
class DriveDisk : public CountingDisk {
 public:
  DriveDisk(brv::FileStore& files, std::wstring root) : CountingDisk(files), root_(std::move(root)) {}
  std::vector<brv::FolderEntry> List(const std::wstring& folder) override { return CountingDisk::List(Real(folder)); }
  bool FolderExists(const std::wstring& folder) override { return CountingDisk::FolderExists(Real(folder)); }
  bool FileExists(const std::wstring& path) override { return CountingDisk::FileExists(Real(path)); }
  std::optional<std::wstring> DescriptionValue(const std::wstring& file, const std::wstring& key) override {
    return CountingDisk::DescriptionValue(Real(file), key);
  }
  bool VolumeReachable(const std::wstring&) override { return true; }

 private:
  std::wstring Real(const std::wstring& path) const {
    return path.rfind(kDrive, 0) == 0 ? root_ + path.substr(std::wcslen(kDrive)) : path;
  }
  static constexpr wchar_t kDrive[] = L"D:\\Backup";
  std::wstring root_;
};

// The catalogue as it stands, its folders in D:\Backup; the preview writes nothing.
class DriveStore : public CatalogueStore {
 public:
  explicit DriveStore(CatalogueStore& real) : real_(real) {}
  std::vector<std::pair<std::wstring, std::wstring>> Entries() override {
    auto entries = real_.Entries();
    for (auto& [name, folder] : entries) folder = L"D:\\Backup\\" + name + L"\\";
    return entries;
  }
  void Write(const std::wstring&, const std::wstring&) override {}
  void Remove(const std::wstring&) override {}

 private:
  CatalogueStore& real_;
};

class Silent : public brv::lang::Messages {
 public:
  std::wstring Text(const brv::lang::Message& message) const override { return message.german; }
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
    Put(settings, catalogue);
  }

  brv::PosixFileStore files;
  brv::SettingsFile file(settings.wstring(), files);
  SettingsCatalogueStore store(file);
  CountingDisk disk(files);
  Silent messages;
  const auto start = std::chrono::steady_clock::now();
  const std::vector<ListRow> rows = ReadBackupList(store, disk, messages);
  const double fill = Seconds(std::chrono::steady_clock::now() - start);

  const auto duStart = std::chrono::steady_clock::now();
  const int duStatus = std::system(("du -sb '" + root.string() + "' >/dev/null").c_str());
  const double du = Seconds(std::chrono::steady_clock::now() - duStart);

  int repeated = 0;
  for (const auto& [folder, count] : disk.listings) repeated += count > 1;
  std::printf("sets listed: %zu of %d\n", rows.size(), sets);
  std::printf("fill: %.3f s   du -sb: %.3f s   ratio %.2f%s\n", fill, du, fill / (du > 0.001 ? du : 0.001),
              duStatus == 0 ? "" : "  (du failed)");
  std::printf("folders listed: %zu, listed more than once: %d\n", disk.listings.size(), repeated);

  // The rule and the marks as a user of the rule has them: keep the newest 30, a mark on every
  // 53rd set.
  file.WriteInteger(L"INFOS", L"Keep_Mode", 1);
  file.WriteInteger(L"INFOS", L"Keep_Last", 30);
  for (int i = 0; i < sets; i += 53) file.WriteString(kKeepSection, brv::Utf8ToWide(SetName(i)), L"1");
  std::vector<ListRow> marked = rows;
  DriveDisk markDisk(files, root.wstring());
  DriveStore driveStore(store);
  const auto markStart = std::chrono::steady_clock::now();
  const std::set<std::wstring> kept = ReadKeepMarks(file);
  const RetentionSettings rule = ReadRetentionPolicy(file);
  const brv::WallClockTime now{2030, 1, 1, 12, 0, 0};
  const std::set<std::wstring> doomed =
      SetsTheNextBackupRemoves(driveStore, markDisk, rule, kept, ReadDamagedSetNames(file), L"D:\\Backup\\", now);
  MarkRetentionRows(marked, kept, doomed, UndatedSetNames(driveStore, now), messages);
  const double marks = Seconds(std::chrono::steady_clock::now() - markStart);
  std::printf("marks: %.3f s (%zu kept, %zu to be removed)   list with marks: %.3f s\n", marks, kept.size(),
              doomed.size(), fill + marks);

  const bool ok = rows.size() == static_cast<size_t>(sets) && repeated == 0 && fill + marks < 1.0 &&
                  (sets <= 30 || !doomed.empty());
  std::printf("%s\n", ok ? "OK: the list with its marks under one second, every folder read once by the fill"
                          : "FAILED");
  return ok ? 0 : 1;
}
