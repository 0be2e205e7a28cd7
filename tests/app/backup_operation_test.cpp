// The backup operation that every door calls: the command, then the retention rule, each
// removal told, and the history's lines. What the sets holding the mail come to after a run
// that lacked the mail folder, after a restore cut short, and after a sound run.
#include "app/backup_operation.hpp"

#include <gtest/gtest.h>

#include "backup/backup_fakes.hpp"
#include "catalogue/catalogue_fakes.hpp"
#include "common/codepage.hpp"
#include "ini/settings_file.hpp"

namespace brv {
namespace {

using backup::test::RunRig;
using history::RunKind;
using history::RunOutcome;

struct Recorded {
  RunRecorder Recorder() {
    return RunRecorder([this](const history::RunEntry& entry) { lines.push_back(entry); },
                       [this](const history::RunEntry& entry) { alerts.push_back(entry); });
  }
  std::vector<history::RunEntry> lines;
  std::vector<history::RunEntry> alerts;
};

// Two older sets with the mail in the standard folder, "keep the newest 1", and the set the run
// is about to write, as the catalogue's disk will see it. The rule's disk has Windows names; the
// run writes its description file into a scratch folder.
// A disk on which a deletion takes the folder away.
struct DeletingDisk : catalogue::test::FakeDisk {
  void DeleteFolder(const std::wstring& folder) override {
    FakeDisk::DeleteFolder(folder);
    folders.erase(folder);
  }
};

constexpr wchar_t kStandard[] = L"D:\\Backup\\";

struct OperationRig {
  OperationRig() {
    SettingsFile& settings = *rig.state.SettingsIni;
    settings.WriteInteger(L"INFOS", L"Keep_Mode", 1);
    settings.WriteInteger(L"INFOS", L"Keep_Last", 1);
    rig.state.AutoDir = rig.base;
    rig.state.bUseStdDir = true;
    rig.files.folders.insert(rig.base);
    for (const wchar_t* name : {L"12_12_2025#10_00_00", L"13_12_2025#10_00_00"}) {
      const std::wstring folder = std::wstring(kStandard) + name;
      settings.WriteString(L"BCK", name, folder + L"\\");
      catalogue::test::AddCompleteSet(disk, folder);
    }
    const std::wstring made = rig.SetFolder();
    catalogue::test::AddCompleteSet(disk, made.substr(0, made.size() - 1));
  }
  BackupOperationResult Run(RunKind kind = RunKind::Manual) {
    backup::BackupCommand command = rig.Command();
    return RunBackupOperation({command, rig.messages, {rig.clock, [this] { return ticks += 1500; }},
                               recorder.Recorder(), disk, rig.state.SettingsIni, [] { return std::wstring(kStandard); }},
                              kind);
  }
  std::vector<std::wstring> Catalogue() const { return rig.state.SettingsIni->ReadSection(L"BCK"); }

  RunRig rig;
  DeletingDisk disk;
  Recorded recorder;
  uint64_t ticks = 0;
};

const std::wstring kAll[] = {L"12_12_2025#10_00_00", L"13_12_2025#10_00_00", L"14_12_2025#10_48_05"};

TEST(BackupOperation, ARunWithoutTheMailFolderRemovesNothingAndSaysItIsIncomplete) {
  for (const RunKind kind : {RunKind::Manual, RunKind::Daily}) {
    SCOPED_TRACE(static_cast<int>(kind));
    OperationRig f;
    f.rig.files.folders.erase(L"C:\\Mail");
    const BackupOperationResult result = f.Run(kind);
    EXPECT_TRUE(result.catalogued);
    EXPECT_TRUE(result.retention.removed.empty());
    EXPECT_TRUE(f.disk.deleted.empty());
    EXPECT_EQ(f.Catalogue(), std::vector<std::wstring>(std::begin(kAll), std::end(kAll)));
    ASSERT_EQ(f.recorder.lines.size(), 1u);
    EXPECT_EQ(f.recorder.lines[0].kind, kind);
    EXPECT_EQ(f.recorder.lines[0].outcome, RunOutcome::Incomplete);
    EXPECT_NE(f.recorder.lines[0].reason.find(L"Mail-Verzeichnis C:\\Mail"), std::wstring::npos)
        << WideToUtf8(f.recorder.lines[0].reason);
    EXPECT_EQ(f.rig.Where(L"box BCK_RETENTION_REMOVED"), -1);
  }
}

TEST(BackupOperation, ASoundRunLetsTheRuleRemoveAndTellsEachSetAsItGoes) {
  OperationRig f;
  f.rig.archiver.bytesRead = 1000;
  const BackupOperationResult result = f.Run();
  EXPECT_TRUE(result.catalogued);
  // The removal is told after the notice of the set that made room for it.
  const long toast = f.rig.Where(L"toast ");
  const long told = f.rig.Where(L"box BCK_RETENTION_REMOVED");
  ASSERT_NE(told, -1);
  EXPECT_LT(toast, told);
  const std::wstring& box = f.rig.journal[told];
  ASSERT_EQ(result.retention.removed.size(), f.disk.deleted.size());
  for (const catalogue::RemovedSet& set : result.retention.removed) {
    EXPECT_NE(box.find(L"\r\nBCK_RETENTION_FREED:" + set.folder + L" ("), std::wstring::npos) << WideToUtf8(box);
  }
  ASSERT_EQ(f.recorder.lines.size(), 1 + result.retention.removed.size());
  EXPECT_EQ(f.recorder.lines[0].outcome, RunOutcome::Completed);
  EXPECT_EQ(f.recorder.lines[0].durationSeconds, 1u);
  for (size_t i = 1; i < f.recorder.lines.size(); ++i) {
    EXPECT_EQ(f.recorder.lines[i].kind, RunKind::Retention);
    EXPECT_EQ(f.recorder.lines[i].setFolder, result.retention.removed[i - 1].folder);
  }
  // Whatever the rule removes, the set just made stays.
  const std::vector<std::wstring> left = f.Catalogue();
  EXPECT_NE(std::find(left.begin(), left.end(), kAll[2]), left.end());
}

TEST(BackupOperation, AKeepValueOutOfItsRangeSwitchesTheRuleOffWithAnAlertThatNamesIt) {
  for (const wchar_t* value : {L"0", L"-1", L"99999", L"ten"}) {
    SCOPED_TRACE(WideToUtf8(value));
    OperationRig f;
    f.rig.state.SettingsIni->WriteString(L"INFOS", L"Keep_Last", value);
    const BackupOperationResult result = f.Run(RunKind::Daily);
    EXPECT_TRUE(result.catalogued);
    EXPECT_TRUE(f.disk.deleted.empty());
    EXPECT_EQ(f.Catalogue(), std::vector<std::wstring>(std::begin(kAll), std::end(kAll)));
    const std::wstring named = std::wstring(L"Keep_Last=") + value;
    ASSERT_EQ(f.recorder.lines.size(), 1u);
    EXPECT_EQ(f.recorder.lines[0].outcome, RunOutcome::Completed);
    EXPECT_NE(f.recorder.lines[0].reason.find(named), std::wstring::npos) << WideToUtf8(f.recorder.lines[0].reason);
    ASSERT_EQ(f.recorder.alerts.size(), 1u);
    EXPECT_EQ(f.recorder.alerts[0].reason, f.recorder.lines[0].reason);
    const long box = f.rig.Where(L"box BCK_RETENTION_OFF:");
    ASSERT_NE(box, -1);
    EXPECT_NE(f.rig.journal[box].find(named), std::wstring::npos);
  }
}

TEST(BackupOperation, ARestoreCutShortRefusesTheRunAndLeavesAHistoryLineThatSaysWhy) {
  OperationRig f;
  f.rig.pendingRestore.refusal = L"a restore of C:\\Mail was cut short";
  const BackupOperationResult result = f.Run(RunKind::Daily);
  EXPECT_FALSE(result.catalogued);
  EXPECT_EQ(f.rig.Where(L"close thebat"), -1);
  EXPECT_TRUE(f.disk.deleted.empty());
  EXPECT_EQ(f.Catalogue(), (std::vector<std::wstring>{kAll[0], kAll[1]}));
  ASSERT_EQ(f.recorder.lines.size(), 1u);
  EXPECT_EQ(f.recorder.lines[0].outcome, RunOutcome::Skipped);
  EXPECT_EQ(f.recorder.lines[0].reason, L"a restore of C:\\Mail was cut short");
}

TEST(BackupOperation, AStartRefusedWhileAnotherOperationRunsRecordsNothing) {
  OperationRig f;
  backup::OperationGuard running(f.rig.operations, backup::OperationKind::Backup);
  const BackupOperationResult result = f.Run();
  EXPECT_FALSE(result.report.ran);
  EXPECT_TRUE(f.recorder.lines.empty());
  EXPECT_EQ(f.Catalogue(), (std::vector<std::wstring>{kAll[0], kAll[1]}));
}

}  // namespace
}  // namespace brv
