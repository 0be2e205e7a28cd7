#pragma once
// A backup set made with the archive engine, the folders it came from, and the restore's ports
// around a real disk: the rest of the restore tests build on this.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "restore/file_system_disk.hpp"
#include "restore/restore_command.hpp"
#include "restore/zip_restore_archives.hpp"
#include "catalogue/catalogue_fakes.hpp"
#include "common/codepage.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"
#include "zip/test_support.hpp"

namespace brv::catalogue::test {

namespace fs = std::filesystem;

// No restore was cut short.
struct NothingPending : backup::PendingRestoreCheck {
  std::optional<std::wstring> Refusal() override { return std::nullopt; }
};

// The Bat! as a restore meets it: each close answers with the next of `closes` (then the
// last again), each question to retry with the next of `retries`.
class FakeMailClient : public backup::MailClient {
 public:
  explicit FakeMailClient(int& closed) : closed_(closed) {}
  std::vector<mailclient::CloseOutcome> closes{{mailclient::CloseState::NotRunning, mailclient::StillOpenReason::DidNotClose, L""}};
  std::vector<bool> retries;
  std::vector<std::wstring> asked;
  std::vector<std::wstring> started;
  mailclient::StartResult startResult;
  bool IsInstalled() override { return true; }
  mailclient::CloseOutcome Close() override {
    const size_t at = static_cast<size_t>(closed_++);
    return closes[at < closes.size() ? at : closes.size() - 1];
  }
  bool AskRetry(const std::wstring& text) override {
    asked.push_back(text);
    return asked.size() <= retries.size() && retries[asked.size() - 1];
  }
  mailclient::StartResult StartAgain(const std::wstring& program) override {
    started.push_back(program);
    return startResult;
  }

 private:
  int& closed_;
};

class RecordingWindows : public RestoreWindows {
 public:
  int toggled = 0, hidden = 0, mailClosed = 0, returned = 0;
  FakeMailClient mailClient{mailClosed};
  std::vector<std::string> imported;  // the bytes of each import
  registry::ImportResult importResult{registry::ImportResult::Status::Imported, 0};
  std::vector<std::wstring> steps;
  void ToggleBackupList() override { ++toggled; }
  void HideBackupList() override { ++hidden; }
  backup::MailClient& MailClient() override { return mailClient; }
  registry::ImportResult ImportRegistryText(const std::string& bytes) override {
    imported.push_back(bytes);
    return importResult;
  }
  void ShowStep(const std::wstring& text) override { steps.push_back(text); }
  void ReturnToMainWindow() override { ++returned; }
};

// The registry export of a set as the tool writes it: UTF-16 LE after a byte-order mark.
inline std::string RegistryExport(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : WideToUtf16(text)) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}
inline const std::string kGoodExport = RegistryExport(
    L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n"
    L"\"Working Directory\"=\"C:\\\\Mail\"\r\n\r\n");

// A disk whose renames fail from the `failFrom`-th on, until `failUntil` (counting from 1).
class FlakyDisk : public FileSystemDisk {
 public:
  FlakyDisk() : FileSystemDisk(brv::test::LocalFiles()) {}
  int renames = 0;
  int failFrom = 0, failUntil = 1 << 30;
  std::function<bool(const std::wstring& from)> refuse;
  std::optional<VolumeSpace> space;
  // A recycle bin that keeps the names of what it took.
  bool recycleBin = true;
  std::vector<std::wstring> recycled;
  bool MoveToRecycleBin(const std::wstring& path) override {
    if (!recycleBin) return false;
    recycled.push_back(path);
    DeleteFolder(path);
    return true;
  }
  bool Rename(const std::wstring& from, const std::wstring& to) override {
    ++renames;
    if (failFrom && renames >= failFrom && renames <= failUntil) return false;
    if (refuse && refuse(from)) return false;
    return FileSystemDisk::Rename(from, to);
  }
  std::optional<VolumeSpace> SpaceFor(const std::wstring& folder) override {
    return space ? space : FileSystemDisk::SpaceFor(folder);
  }
};

// Flips a byte in the middle of the stored data of `member`.
inline void DamageMember(const fs::path& archive, const std::wstring& member) {
  zip::test::ProgramArchiver reader;
  reader.FileName = archive.wstring();
  reader.OpenArchive(zip::kModeReadDenyNone);
  uint64_t offset = 0, size = 0;
  for (const zip::TDirItem& item : reader.Entries())
    if (item.Name == member) offset = item.LocalHeaderOffset(), size = item.CompressedSize();
  reader.CloseArchive();
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> bytes = zip::test::ReadBytes(archive);
  const size_t data = offset + 30 + zip::test::U16At(bytes, offset + 26) + zip::test::U16At(bytes, offset + 28);
  bytes[data + size / 2] ^= 0x5A;
  brv::test::Put(archive, std::string(bytes.begin(), bytes.end()));
}

class RestoreScene {
 public:
  RestoreScene() : scratch_("restore"), root_(scratch_.path()) {
    zip::ApplyProgramSettings(archiver_);
    // Three folders as The Bat! and the user have them when the backup is made.
    MakeTree("mail", {{"Inbox/messages.tbb", std::string(5000, 'm')}, {"account.cfg", "cfg"}});
    MakeTree("prog", {{"TheBat.exe", std::string(3000, 'x')}, {"lang/de.txt", "de"}});
    MakeTree("user", {{"plugin.ini", "old-ini"}, {"data/list.txt", "list"}});
  }

  fs::path Path(const std::string& name) const { return root_ / fs::u8path(name); }
  std::wstring W(const std::string& name) const { return Path(name).wstring(); }

  void MakeTree(const std::string& folder, const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files) {
      fs::create_directories((Path(folder) / fs::u8path(name)).parent_path());
      brv::test::Put(Path(folder) / fs::u8path(name), content);
    }
  }

  // A set as a completed run leaves it; `archives` maps an archive name to the folder it holds.
  fs::path MakeSet(const std::map<std::string, std::string>& archives, std::string keys = "") {
    const fs::path set = Path("sets/14_12_2025#10_48_05");
    fs::create_directories(set);
    for (const auto& [archive, folder] : archives) zip::test::AddTree(set / archive, Path(folder));
    if (keys.empty()) {
      keys = "[INFOS]\r\n";
      if (archives.count("TB_Mails.zip")) keys += "TB_Mail_Dir=" + Utf8(W("mail")) + "\r\n";
      if (archives.count("TB_Prog.zip")) keys += "TB_Prog_Dir=" + Utf8(W("prog")) + "\r\n";
      if (archives.count("Variable_Data.zip")) keys += "Variable_Dir=" + Utf8(W("user")) + Sep() + "\r\n";
      keys += "TB_Reg=TheBat!.reg\r\n";
    }
    brv::test::Put(set / "bck_info.dat", keys);
    brv::test::Put(set / "TheBat!.reg", kGoodExport);
    return set;
  }

  // Descriptions are ANSI text; the program's folder values end in a backslash on every system.
  static std::string Utf8(const std::wstring& w) { return WideToAnsi(w); }
  static std::string Sep() { return "\\"; }

  using Tree = std::vector<std::pair<std::string, std::string>>;
  Tree TreeOf(const std::string& folder) const { return zip::test::TreeOf(Path(folder)); }
  // The whole scratch folder but the sets: what the restore may change.
  std::map<std::string, Tree> Snapshot() const {
    std::map<std::string, Tree> all;
    for (const auto& entry : fs::directory_iterator(root_)) {
      const std::string name = WideToUtf8(entry.path().filename().wstring());
      if (name != "sets") all[name] = entry.is_directory() ? zip::test::TreeOf(entry.path()) : Tree{};
    }
    return all;
  }

  // Runs the restore of the set at `set`, chosen in the dialog.
  RestoreReport RunRestore(const fs::path& set, RestoreDisk& restoreDisk) {
    chooser.choices = {FolderChooser::Choice{set.wstring(), set.filename().wstring()}};
    ZipRestoreArchives archives(archiver_, [this] { return cancelRequested; });
    ListRow row{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    return RestoreSet(&row, RestoreServices{messages, chooser, restoreDisk, archives, windows, protectedFolders});
  }
  RestoreReport RunRestore(const fs::path& set) { return RunRestore(set, disk); }

  brv::test::ScratchFolder scratch_;
  fs::path root_;
  zip::test::ProgramArchiver archiver_;
  bool cancelRequested = false;
  FakeMessages messages;
  FakeChooser chooser;
  RecordingWindows windows;
  FlakyDisk disk;
  ProtectedFolders protectedFolders;
};

}  // namespace brv::catalogue::test
