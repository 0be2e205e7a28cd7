#pragma once
// Stand-ins for the windows and the system around the backup run. Every call lands in one
// journal, so tests can check the order of what the user sees and what reaches the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "backup/backup_ports.hpp"
#include "backup/backup_run.hpp"
#include "backup/backup_state.hpp"
#include "backup/operation_guard.hpp"
#include "backup/progress_handlers.hpp"
#include "common/codepage.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

namespace brv::backup::test {

namespace fs = std::filesystem;

using Journal = std::vector<std::wstring>;

struct Scratch : brv::test::ScratchFolder {
  Scratch() : brv::test::ScratchFolder("backup") {}
};

// The texts alone, as `lookup` gives them from a message's id and built-in text; these
// functions show and ask nothing themselves.
struct LookupOnly : lang::Messages {
  using Lookup = std::function<std::wstring(const std::wstring& id, const std::wstring& builtIn)>;
  explicit LookupOnly(Lookup l) : lookup(std::move(l)) {}
  std::wstring Text(const lang::Message& message) const override { return lookup(message.id, message.german); }
  void Show(const std::wstring& text) override { ADD_FAILURE() << "shown: " << WideToUtf8(text); }
  bool Ask(const std::wstring& text) override {
    ADD_FAILURE() << "asked: " << WideToUtf8(text);
    return false;
  }
  Lookup lookup;
};

struct FakeMessages : lang::Messages {
  explicit FakeMessages(Journal& j) : journal(j) {}
  std::wstring Text(const lang::Message& message) const override {
    const std::wstring id = message.id, builtIn = message.german;
    return builtIn.empty() ? L"<" + id + L">" : id + L":" + builtIn;
  }
  void Show(const std::wstring& text) override {
    journal.push_back(L"box " + text);
    if (onShow) onShow(text);
  }
  void ShowOkConfirmation(const std::wstring& text) override { journal.push_back(L"confirm " + text); }
  bool Ask(const std::wstring& text) override {
    journal.push_back(L"ask " + text);
    return answer;
  }
  Journal& journal;
  std::function<void(const std::wstring&)> onShow;
  bool answer = true;  // what Ask answers
};

struct FakeDialog : FolderPicker {
  explicit FakeDialog(Journal& j) : journal(j) {}
  void SetStatusLine(const std::wstring& text) override { statusLine = text; }
  void SetFolder(const std::wstring& f) override { folder = f; }
  std::optional<Choice> Choose() override {
    journal.push_back(L"dialog");
    if (!answer) return std::nullopt;
    folder = *answer;
    return Choice{folder, L""};
  }
  Journal& journal;
  std::wstring statusLine;
  std::wstring folder;
  std::optional<std::wstring> answer;  // empty: the user cancels
};

// Each close answers with the next of `closes`, the last one again once they run out; each
// question to retry with the next of `retries`, no once they run out.
struct FakeMailClient : MailClient {
  explicit FakeMailClient(Journal& j) : journal(j) {}
  bool IsInstalled() override { return installed; }
  mailclient::CloseOutcome Close() override {
    journal.push_back(L"close thebat");
    const size_t at = closeCount++;
    return closes[at < closes.size() ? at : closes.size() - 1];
  }
  bool AskRetry(const std::wstring& text) override {
    journal.push_back(L"retry? " + text);
    const size_t at = retryCount++;
    return at < retries.size() && retries[at];
  }
  mailclient::StartResult StartAgain(const std::wstring& program) override {
    journal.push_back(L"start thebat " + program);
    return startResult;
  }
  Journal& journal;
  bool installed = true;
  std::vector<mailclient::CloseOutcome> closes{{mailclient::CloseState::NotRunning, mailclient::StillOpenReason::DidNotClose, L""}};
  std::vector<bool> retries;
  size_t closeCount = 0, retryCount = 0;
  mailclient::StartResult startResult;
};

struct FakeClock : Clock {
  explicit FakeClock(Journal& j) : journal(j) {}
  WallClockTime Now() override {
    journal.push_back(L"clock");
    return now;
  }
  void Pause(int milliseconds) override {
    ++pauses;
    pausedMs += milliseconds;
    if (advanceOnPause) ++now.second;
  }
  Journal& journal;
  WallClockTime now{2025, 12, 14, 10, 48, 5};
  int pauses = 0;
  long long pausedMs = 0;
  bool advanceOnPause = true;
};

// Folders are names only: the run's paths use backslashes, which are plain characters here.
struct FakeFiles : BackupFileSystem {
  explicit FakeFiles(Journal& j) : journal(j) {}
  bool FolderExists(const std::wstring& path) override { return folders.count(path) > 0; }
  bool FileExists(const std::wstring& path) override { return files.count(path) > 0; }
  void EnsureFolder(const std::wstring& path) override {
    journal.push_back(L"mkdir " + path);
    folders.insert(path);
    // The description file is written for real, so its folder must exist where the system
    // looks for it (on Windows "\\" separates folders; elsewhere it is part of the name).
    std::error_code ignored;
    if (createOnDisk) fs::create_directories(fs::path(path), ignored);
  }
  // Recycling and deleting are only logged. The path stays in folders, so FolderExists still says
  // yes afterwards; check the journal instead.
  void MoveFolderToRecycleBin(const std::wstring& path) override { journal.push_back(L"recycle " + path); }
  void DeleteFolder(const std::wstring& path) override { journal.push_back(L"delete " + path); }
  Journal& journal;
  std::set<std::wstring> folders;
  std::set<std::wstring> files;
  bool createOnDisk = false;
};

struct FakeArchiver : BackupArchiver {
  FakeArchiver(Journal& j, FakeFiles& f) : journal(j), files(f) {}
  void Pack(const std::wstring& archive, const std::wstring& source, const std::wstring& previous) override {
    previousArchives.push_back(previous);
    journal.push_back(L"pack " + archive + L" <- " + source);
    if (duringPack) duringPack(archive);
    files.files.insert(archive);
  }
  bool IsValidArchive(const std::wstring& archive) override {
    journal.push_back(L"test " + archive);
    if (duringTest) duringTest(archive);
    return invalid.count(archive) == 0;
  }
  std::vector<std::wstring> LinksNotFollowed() const override { return links; }
  std::vector<std::wstring> SkippedFolders() const override { return skipped; }
  std::vector<std::wstring> GrownFiles() const override { return grown; }
  std::vector<std::wstring> ReuseRefused() const override { return refused; }
  uint64_t BytesRead() const override { return bytesRead; }
  uint64_t ArchiveBytes() const override { return archiveBytes; }
  uint64_t BytesReused() const override { return bytesReused; }
  Journal& journal;
  FakeFiles& files;
  std::set<std::wstring> invalid;
  std::vector<std::wstring> links;    // reported after every pack
  std::vector<std::wstring> refused;
  std::vector<std::wstring> skipped;
  std::vector<std::wstring> grown;
  uint64_t bytesRead = 0;  // reported after every pack
  uint64_t archiveBytes = 0;
  uint64_t bytesReused = 0;                   // reported after every pack
  std::vector<std::wstring> previousArchives;  // what each pack was offered to reuse
  std::function<void(const std::wstring&)> duringPack;  // may throw or request a cancel
  std::function<void(const std::wstring&)> duringTest;
};

struct FakeRegistry : RegistryExporter {
  FakeRegistry(Journal& j, FakeFiles& f) : journal(j), files(f) {}
  void Export(const std::wstring& target) override {
    journal.push_back(L"export " + target);
    // With works false the call is logged but yields no file and no error, so the caller can
    // notice only by looking for the file.
    if (works) files.files.insert(target);
  }
  Journal& journal;
  FakeFiles& files;
  bool works = true;
};

struct FakeTaskbar : TaskbarProgress {
  explicit FakeTaskbar(Journal& j) : journal(j) {}
  void SetProgress(int value, int maximum) override {
    journal.push_back(L"taskbar " + std::to_wstring(value) + L"/" + std::to_wstring(maximum));
  }
  Journal& journal;
};

// Also the listener of the operation slot, as the real windows are: the other commands go off
// while an operation runs.
struct FakeWindows : BackupWindows {
  FakeWindows(Journal& j, OperationSlot& operations) : journal(j), operations_(operations) {
    operations_.SetBusyListener([this](bool busy) {
      journal.push_back(busy ? L"commands off" : L"commands on");
      commandsOn = !busy;
    });
  }
  ~FakeWindows() override { operations_.SetBusyListener(nullptr); }
  FakeWindows(const FakeWindows&) = delete;
  FakeWindows& operator=(const FakeWindows&) = delete;
  bool MailTicked() const override { return mail; }
  bool ProgramTicked() const override { return program; }
  bool VariableTicked() const override { return variable; }
  void CloseSettingsWindow() override { journal.push_back(L"close settings"); }
  void HideBackupList() override { journal.push_back(L"hide list"); }
  void CloseMainWindow() override { journal.push_back(L"close main"); }
  void HideProgressWindow() override { journal.push_back(L"hide progress"); }
  void ShowMainWindow() override { journal.push_back(L"show main"); }
  void ShowStep(const std::wstring& step) override { steps.push_back(step); }
  void ProcessPendingMessages() override { journal.push_back(L"messages"); }
  bool CancelRequested() const override { return cancel; }
  void ClearCancelRequest() override { cancel = false; }
  Journal& journal;
  bool mail = true, program = true, variable = true;
  bool cancel = false;
  bool commandsOn = true;
  std::vector<std::wstring> steps;  // as the progress window named them

 private:
  OperationSlot& operations_;
};

struct FakeNotifier : Notifier {
  explicit FakeNotifier(Journal& j) : journal(j) {}
  void ShowSystemNotification(const std::wstring& source, const std::wstring& title,
                              const std::wstring& text) override {
    journal.push_back(L"toast " + source + L"|" + title + L"|" + text);
  }
  Journal& journal;
};

// Every folder's size by name; unknown folders hold nothing. Its calls are kept apart from the
// journal: the estimate is no step the user sees.
struct FakeSpace : SpaceProbe {
  std::optional<uint64_t> FreeBytes(const std::wstring& folder) override {
    asked.push_back(L"free " + folder);
    return free;
  }
  uint64_t FolderBytes(const std::wstring& folder) override {
    asked.push_back(L"size " + folder);
    const auto it = sizes.find(folder);
    return it == sizes.end() ? 0 : it->second;
  }
  std::optional<PreviousRatio> LastRatio() override { return ratio; }
  std::vector<std::wstring> asked;
  std::optional<uint64_t> free;  // unknown unless a test says otherwise
  std::map<std::wstring, uint64_t> sizes;
  std::optional<PreviousRatio> ratio;
};

struct FakeVersion {
  uint32_t major = 10;
};

// A restore cut short, when a test says there is one: the refusal the door gave.
struct FakePendingRestore : PendingRestoreCheck {
  std::optional<std::wstring> Refusal() override {
    ++asked;
    return refusal;
  }
  std::optional<std::wstring> refusal;
  int asked = 0;
};

// The whole command over the fakes, with a real settings file in a scratch folder.
struct RunRig {
  RunRig() {
    settings = std::make_unique<SettingsFile>(scratch.W() + L"/brv_settings.dat", brv::test::LocalFiles());
    state.SettingsIni = settings.get();
    state.ClientMailDir = L"C:\\Mail";
    state.ClientProgDir = L"C:\\Program Files\\The Bat!";
    state.VariableDir = L"C:\\Plugins\\";
    for (const auto* f : {L"C:\\Mail", L"C:\\Program Files\\The Bat!", L"C:\\Plugins\\"}) files.folders.insert(f);
    // The base folder is real, so that the description file lands on disk; names below it
    // are plain characters.
    base = scratch.W() + L"/sets";
    dialog.answer = base;
    files.createOnDisk = true;
  }
  BackupCommand Command() {
    return BackupCommand(BackupServices{state, messages, dialog, mail, clock, files, archiver, registry, taskbar,
                                        windows, notifier, version.major, space, pendingRestore, operations});
  }
  std::wstring SetFolder() const { return base + L"\\14_12_2025#10_48_05\\"; }
  std::wstring Description(const std::wstring& key) const {
    return SettingsFile(SetFolder() + L"bck_info.dat", brv::test::LocalFiles()).ReadString(L"INFOS", key, L"error");
  }
  std::vector<std::wstring> DescriptionKeys() const {
    return SettingsFile(SetFolder() + L"bck_info.dat", brv::test::LocalFiles()).ReadSection(L"INFOS");
  }
  std::vector<std::wstring> Catalogue() const { return state.SettingsIni->ReadSection(L"BCK"); }
  bool Logged(const std::wstring& entry) const {
    for (const auto& e : journal)
      if (e == entry) return true;
    return false;
  }
  // Position of the first entry that begins with `prefix`, or -1.
  long Where(const std::wstring& prefix) const {
    for (size_t i = 0; i < journal.size(); ++i)
      if (journal[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1;
  }

  Scratch scratch;
  Journal journal;
  std::unique_ptr<SettingsFile> settings;
  BackupState state;
  FakeMessages messages{journal};
  FakeDialog dialog{journal};
  FakeMailClient mail{journal};
  FakeClock clock{journal};
  FakeFiles files{journal};
  FakeArchiver archiver{journal, files};
  FakeRegistry registry{journal, files};
  FakeTaskbar taskbar{journal};
  OperationSlot operations;
  FakeWindows windows{journal, operations};
  FakeNotifier notifier{journal};
  FakeVersion version;
  FakePendingRestore pendingRestore;
  FakeSpace space;
  std::wstring base;
};

}  // namespace brv::backup::test
