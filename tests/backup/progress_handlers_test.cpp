// The four archive event handlers: bars, label, windows, taskbar, cancel and the abandoning
// of an operation; first alone, then attached to the real archive engine.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "backup/abort_error.hpp"
#include "backup/progress_handlers.hpp"
#include "backup/zip_backup_archiver.hpp"
#include "backup_fakes.hpp"
#include "zip/test_support.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::backup::test {
namespace {

using zip::TZipProgressPhase;

struct BarCase {
  double percent;
  int position;
};

class BarPositionTest : public ::testing::TestWithParam<BarCase> {};

// A half goes to the even neighbour, so 50.5 gives 50 but 51.5 gives 52; adding 0.5 and cutting
// off would give 51 for the first.
TEST_P(BarPositionTest, RoundsHalvesToEven) { EXPECT_EQ(BarPosition(GetParam().percent), GetParam().position); }

// NaN compares false with both bounds, so clamping by comparison does not settle it; its expected
// position is 0.
INSTANTIATE_TEST_SUITE_P(Values, BarPositionTest,
                         ::testing::Values(BarCase{50.5, 50}, BarCase{51.5, 52}, BarCase{0.5, 0}, BarCase{1.5, 2},
                                           BarCase{99.5, 100}, BarCase{50.49, 50}, BarCase{50.51, 51},
                                           BarCase{0, 0}, BarCase{100, 100},
                                           // Grown files report beyond 100; bars stop at their ends.
                                           BarCase{137.2, 100}, BarCase{-3, 0},
                                           BarCase{std::numeric_limits<double>::quiet_NaN(), 0}));

// The progress window and the main window, each with its visibility; the label is measured
// at 6 pixels per character.
struct FakeView : ProgressView {
  explicit FakeView(Journal& j) : journal(j) {}
  void ShowProgressWindow() override {
    journal.push_back(L"show progress");
    progressVisible = true;
    cancel = false;
    ++progressShown;
  }
  void HideProgressWindow() override {
    journal.push_back(L"hide progress");
    progressVisible = false;
  }
  void ShowMainWindow() override {
    journal.push_back(L"show main");
    mainVisible = true;
  }
  void HideMainWindow() override {
    journal.push_back(L"hide main");
    mainVisible = false;
  }
  void SetOverallPosition(int p) override {
    overall = p;
    ++overallSets;
  }
  void SetFilePosition(int p) override {
    file = p;
    ++fileSets;
  }
  void SetFileLabel(const std::wstring& caption, const std::wstring& hint) override {
    label = caption;
    tooltip = hint;
    if (onLabel) onLabel(hint);
  }
  int FileLabelTextWidth(std::wstring_view text) const override { return static_cast<int>(text.size()) * 6; }
  bool CancelRequested() const override { return cancel; }
  void ProcessPendingMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  void ShowMessage(const std::wstring& text) override { journal.push_back(L"box " + text); }

  Journal& journal;
  bool progressVisible = false, mainVisible = true, cancel = false;
  int overall = -1, file = -1, pumps = 0, progressShown = 0, overallSets = 0, fileSets = 0;
  std::wstring label, tooltip;
  std::function<void()> onPump;
  std::function<void(const std::wstring&)> onLabel;
};

struct HandlerRig {
  Journal journal;
  FakeView view{journal};
  FakeTaskbar taskbar{journal};
  bool autoBackup = false;
  // Each look at the clock finds it later than the refresh interval: every report is shown,
  // unless a case stops the clock.
  int64_t now = 0;
  int64_t step = 2 * kRefreshMs;
  ProgressHandlers handlers{view, taskbar, autoBackup, [this] { return now += step; }};
};

TEST(ProgressHandlers, OverallProgressSwapsTheWindowsAndDrivesBarAndTaskbar) {
  HandlerRig rig;
  bool cancel = false;
  rig.handlers.ArchiverOverallProgress(0, TZipProgressPhase::ppStart, cancel);
  EXPECT_TRUE(rig.view.progressVisible);
  EXPECT_FALSE(rig.view.mainVisible);
  rig.handlers.ArchiverOverallProgress(51.5, TZipProgressPhase::ppProcess, cancel);
  EXPECT_EQ(rig.view.overall, 52);
  EXPECT_TRUE(rig.view.progressVisible);
  rig.handlers.ArchiverOverallProgress(100, TZipProgressPhase::ppEnd, cancel);
  EXPECT_FALSE(rig.view.progressVisible);
  EXPECT_TRUE(rig.view.mainVisible);
  // At both ends the windows are swapped before the taskbar is updated. The middle call touches no
  // window, and its 51.5 is rounded to 52 for bar and taskbar alike.
  EXPECT_EQ(rig.journal, (Journal{L"show progress", L"hide main", L"taskbar 0/100", L"taskbar 52/100",
                                  L"hide progress", L"show main", L"taskbar 100/100"}));
  EXPECT_EQ(rig.view.pumps, 3);
  EXPECT_FALSE(cancel);
}

// A test reports every block: a position already shown is not set again, but every report
// still lets the window handle its messages and answer a cancel.
TEST(ProgressHandlers, ThePositionShownIsNotSetAgain) {
  HandlerRig rig;
  bool cancel = false;
  rig.handlers.ArchiverOverallProgress(0, TZipProgressPhase::ppStart, cancel);
  for (double p : {10.1, 10.2, 10.4, 11.0, 11.2})
    for (int i = 0; i < 3; ++i) {
      rig.handlers.ArchiverFileProgress(L"C:\\Mail\\in.tbb", p, cancel);
      rig.handlers.ArchiverOverallProgress(p, TZipProgressPhase::ppProcess, cancel);
    }
  EXPECT_EQ(rig.view.fileSets, 2);  // 10 and 11
  EXPECT_EQ(rig.view.overallSets, 1 + 2);  // 0 at the start, then 10 and 11
  EXPECT_EQ(rig.view.pumps, 1 + 30);
  rig.view.cancel = true;
  rig.handlers.ArchiverFileProgress(L"C:\\Mail\\in.tbb", 22, cancel);
  EXPECT_TRUE(cancel);
  rig.handlers.ArchiverOverallProgress(11, TZipProgressPhase::ppEnd, cancel);
  rig.handlers.ArchiverOverallProgress(11, TZipProgressPhase::ppStart, cancel);
  EXPECT_EQ(rig.view.overallSets, 5);  // the end and the next start set it whatever it was
  EXPECT_EQ(rig.journal, (Journal{L"show progress", L"hide main", L"taskbar 0/100", L"taskbar 10/100",
                                  L"taskbar 11/100", L"hide progress", L"show main", L"taskbar 11/100",
                                  L"show progress", L"hide main", L"taskbar 11/100"}));
}

// Reports that come faster than the refresh interval update nothing and leave the messages for
// later, but answer a cancel at once; the operation's end shows at once whatever the time.
TEST(ProgressHandlers, ReportsWithinTheRefreshIntervalOnlyAnswerACancel) {
  HandlerRig rig;
  bool cancel = false;
  rig.handlers.ArchiverOverallProgress(0, TZipProgressPhase::ppStart, cancel);
  rig.step = 1;  // the file handler looks at odd, the overall one at even milliseconds
  for (int i = 1; i <= kRefreshMs; ++i) {
    rig.handlers.ArchiverFileProgress(L"C:\\Mail\\in.tbb", i, cancel);
    rig.handlers.ArchiverOverallProgress(i, TZipProgressPhase::ppProcess, cancel);
  }
  // Once per interval each: the file bar at its first report and 20 ms later, the overall bar
  // 20 and 40 ms after the start.
  EXPECT_EQ(rig.view.fileSets, 2);
  EXPECT_EQ(rig.view.file, 11);
  EXPECT_EQ(rig.view.overallSets, 1 + 2);
  EXPECT_EQ(rig.view.overall, 20);
  EXPECT_EQ(rig.view.pumps, 1 + 4);
  EXPECT_FALSE(cancel);
  rig.step = 0;
  rig.view.cancel = true;
  rig.handlers.ArchiverFileProgress(L"C:\\Mail\\in.tbb", 50, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(rig.view.pumps, 1 + 4);
  rig.handlers.ArchiverOverallProgress(100, TZipProgressPhase::ppEnd, cancel);
  EXPECT_EQ(rig.view.overall, 100);
  EXPECT_FALSE(rig.view.progressVisible);
  EXPECT_EQ(rig.view.pumps, 1 + 4 + 1);
}

TEST(ProgressHandlers, CancelRequestIsAnsweredByBothProgressHandlers) {
  HandlerRig rig;
  bool cancel = false;
  rig.handlers.ArchiverOverallProgress(0, TZipProgressPhase::ppStart, cancel);
  // Set after the start phase, because showing the progress window clears it.
  rig.view.cancel = true;
  rig.handlers.ArchiverOverallProgress(10, TZipProgressPhase::ppProcess, cancel);
  EXPECT_TRUE(cancel);
  // Cleared so that the second true can come from the file handler alone.
  cancel = false;
  rig.handlers.ArchiverFileProgress(L"C:\\Mail\\a.txt", 10, cancel);
  EXPECT_TRUE(cancel);
}

TEST(ProgressHandlers, UnattendedRunShowsNothingButTheFileHandlerStillWorks) {
  HandlerRig rig;
  rig.autoBackup = true;
  // Unattended, the overall handler leaves this value alone, so it is still true after three
  // phases. The file handler writes the view's answer into it, which turns it to false.
  bool cancel = true;  // as the component set it
  for (auto phase : {TZipProgressPhase::ppStart, TZipProgressPhase::ppProcess, TZipProgressPhase::ppEnd})
    rig.handlers.ArchiverOverallProgress(40, phase, cancel);
  EXPECT_TRUE(rig.journal.empty());
  EXPECT_EQ(rig.view.overall, -1);
  EXPECT_EQ(rig.view.pumps, 0);
  EXPECT_TRUE(cancel);
  rig.handlers.ArchiverFileProgress(L"C:\\Mail\\a.txt", 50.5, cancel);
  EXPECT_EQ(rig.view.file, 50);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(rig.view.pumps, 1);
}

TEST(ProgressHandlers, DeepFileNameIsShortenedToTheLabelWithTheFullNameAsTooltip) {
  HandlerRig rig;
  const std::wstring deep = L"C:\\Users\\someone\\AppData\\Roaming\\The Bat!\\Mail\\account\\Inbox\\"
                            L"Archive\\2024\\messages.tbb";
  bool cancel = false;
  rig.handlers.ArchiverFileProgress(deep, 12.5, cancel);
  EXPECT_EQ(rig.view.file, 12);
  EXPECT_EQ(rig.view.tooltip, deep);
  // At 6 pixels per character the 86 characters of the full path would need 516, too wide for the
  // label. Shortening has to take folders out and keep the file name whole.
  EXPECT_LE(rig.view.FileLabelTextWidth(rig.view.label), kFileLabelMaxWidth);
  EXPECT_TRUE(rig.view.label.ends_with(L"\\messages.tbb"));
  EXPECT_NE(rig.view.label, deep);

  // Eight characters take 48 pixels, so this name fits and must pass unchanged.
  rig.handlers.ArchiverFileProgress(L"C:\\a.txt", 0, cancel);
  EXPECT_EQ(rig.view.label, L"C:\\a.txt");
}

TEST(ProgressHandlers, LabelFollowsEachNewFileWhileTheBarMovesOnEveryReport) {
  HandlerRig rig;
  const std::wstring a = L"C:\\Mail\\Inbox\\messages.tbb", b = L"C:\\Mail\\Sent\\messages.tbb";
  bool cancel = false;
  struct Report {
    std::wstring name;
    double percent;
  };
  for (const Report& r : {Report{a, 0}, Report{a, 40}, Report{b, 0}, Report{b, 70}, Report{a, 90}}) {
    rig.handlers.ArchiverFileProgress(r.name, r.percent, cancel);
    EXPECT_EQ(rig.view.file, BarPosition(r.percent));
    EXPECT_EQ(rig.view.label, r.name);
    EXPECT_EQ(rig.view.tooltip, r.name);
  }
}

struct FailureCase {
  const char* name;
  std::function<void(ProgressHandlers&)> fire;
  std::wstring message;
};

class ProgressFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ProgressFailure, ShowsItsMessageBringsBackTheMainWindowAndAbandons) {
  HandlerRig rig;
  bool cancel = false;
  // The start phase puts the progress window up first, as in a real run. Its entries are then
  // cleared so that the journal holds the failure steps alone.
  rig.handlers.ArchiverOverallProgress(0, TZipProgressPhase::ppStart, cancel);
  rig.journal.clear();
  EXPECT_THROW(GetParam().fire(rig.handlers), EAbort);
  // The message comes before the windows are swapped, and EAbort leaves the handler after the main
  // window is back.
  EXPECT_EQ(rig.journal, (Journal{L"box " + GetParam().message, L"hide progress", L"show main"}));
}

INSTANTIATE_TEST_SUITE_P(
    Events, ProgressFailure,
    ::testing::Values(FailureCase{"DiskFull", [](ProgressHandlers& h) { h.ArchiverDiskFull(); }, L"Disk full!"},
                      FailureCase{"FileFailure",
                                  [](ProgressHandlers& h) { h.ArchiverProcessFileFailure(L"Archiver: Cannot open"); },
                                  L"Archiver: Cannot open"}),
    [](const auto& row) { return std::string(row.param.name); });

// With the real engine: a small tree packed through the handlers.
struct EngineRig : HandlerRig {
  EngineRig() {
    zip::ApplyProgramSettings(archiver);
    handlers.Attach(archiver);
    source = scratch.path() / "source";
    fs::create_directories(source / "sub" / "deeper");
    fs::create_directories(source / "empty");
    Write(source / "a.txt", std::string(1000, 'a'));
    Write(source / "sub" / "b.bin", std::string(3 * 1024 * 1024, '\x7f'));
    Write(source / "sub" / "deeper" / "c.txt", "c");
    archive = scratch.path() / "out.zip";
  }
  static void Write(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }
  void Pack() { packer.Pack(archive.wstring(), source.wstring(), L""); }

  Scratch scratch;
  zip::TZipArchiver archiver;
  ZipBackupArchiver packer{archiver};
  fs::path source, archive;
};

TEST(ProgressHandlersWithEngine, PackShowsTheProgressWindowOnceAndTheArchiveHoldsTheTree) {
  EngineRig rig;
  rig.Pack();
  // The window is shown once for the whole pack, not once per file.
  EXPECT_EQ(rig.view.progressShown, 1);
  EXPECT_FALSE(rig.view.progressVisible);
  EXPECT_TRUE(rig.view.mainVisible);
  EXPECT_EQ(rig.view.overall, 100);
  EXPECT_EQ(rig.view.file, 100);
  EXPECT_EQ(rig.journal.back(), L"taskbar 100/100");
  EXPECT_TRUE(rig.packer.IsValidArchive(rig.archive.wstring()));

  rig.archiver.FileName = rig.archive.wstring();
  rig.archiver.OpenArchive();
  std::set<std::wstring> names;
  for (const auto& entry : rig.archiver.Entries()) names.insert(entry.Name);
  rig.archiver.CloseArchive();
  // Names are relative to the source folder and use forward slashes. Folders have entries of their
  // own ending in a slash, which is how the empty one survives.
  EXPECT_EQ(names, (std::set<std::wstring>{L"a.txt", L"empty/", L"sub/", L"sub/b.bin", L"sub/deeper/",
                                           L"sub/deeper/c.txt"}));
}

TEST(ProgressHandlersWithEngine, CancelDuringALargeFileLeavesAnEmptyArchiveAndNoError) {
  EngineRig rig;
  rig.view.onLabel = [&](const std::wstring& file) {
    if (file.ends_with(L"b.bin")) rig.view.cancel = true;
  };
  // A cancel is a normal return here, whereas an unreadable file raises EAbort.
  EXPECT_NO_THROW(rig.Pack());
  EXPECT_TRUE(rig.view.progressVisible);  // no end phase: the run brings back the main window
  // 22 bytes is the size of a zip end record without a comment, so the archive is well formed but
  // holds no entries.
  EXPECT_EQ(fs::file_size(rig.archive), 22u);
}

TEST(ProgressHandlersWithEngine, FileThatCannotBeReadAbandonsWithTheEngineMessage) {
  EngineRig rig;
  const fs::path victim = rig.source / "sub" / "deeper" / "c.txt";
  // The file vanishes between listing and reading, as a locked one fails to open. With one
  // thread nothing is read ahead, so it is first read at its turn.
  rig.archiver.CompressionThreads = 1;
  rig.view.onLabel = [&](const std::wstring&) { fs::remove(victim); };
  EXPECT_THROW(rig.Pack(), EAbort);
  ASSERT_GE(rig.journal.size(), 3u);
  const std::wstring box = rig.journal[rig.journal.size() - 3];
  EXPECT_TRUE(box.starts_with(L"box Archiver: Cannot open file \"")) << box;
  EXPECT_NE(box.find(L"c.txt"), std::wstring::npos);
  EXPECT_EQ(rig.journal.back(), L"show main");
  EXPECT_FALSE(zip::test::HoldsArchiveOpen(rig.archiver));
  EXPECT_EQ(fs::file_size(rig.archive), 22u);
}

}  // namespace
}  // namespace brv::backup::test
