// The list's check command: every archive of a set read back in full, every damaged member
// named, what a restore could still give back, and the mark the list shows afterwards.
#include <gtest/gtest.h>

#include "restore/set_check.hpp"
#include "restore/zip_check_archives.hpp"
#include "restore_fixture.hpp"

namespace brv::catalogue::test {
namespace {

class FakeMarks : public CheckMarks {
 public:
  std::map<std::wstring, std::wstring> marks;
  std::map<std::wstring, std::wstring> DamagedSets() override { return marks; }
  void MarkDamaged(const std::wstring& setName, const std::wstring& folder) override { marks[setName] = folder; }
  void Clear(const std::wstring& setName) override { marks.erase(setName); }
};

// Data that deflate cannot shrink, so a changed byte always lands in what is stored.
std::string Noise(size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) x ^= x << 13, x ^= x >> 17, x ^= x << 5, c = static_cast<char>(x);
  return bytes;
}

bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

class CheckScene : public RestoreScene {
 public:
  CheckReport RunCheck(const fs::path& set, bool console = false) {
    ZipCheckArchives archives(archiver_, [this] { return cancelRequested; });
    row = ListRow{L"14.12.2025 10:48:05", 0, set.wstring() + L"\\", L"14_12_2025#10_48_05"};
    return CheckSet(&row, CheckServices{messages, disk, archives, windows, marks, nothingPending, operations, console});
  }
  ListRow row;
  FakeMarks marks;
  NothingPending nothingPending;
};

constexpr wchar_t kSetName[] = L"14_12_2025#10_48_05";

TEST(SetCheck, AWholeSetIsReportedGoodAndLosesAnOldMark) {
  CheckScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
  f.marks.marks[kSetName] = set.wstring() + L"\\";
  const auto before = f.Snapshot();

  const CheckReport report = f.RunCheck(set);

  EXPECT_TRUE(report.ran);
  EXPECT_EQ(report.outcome, history::RunOutcome::Completed);
  EXPECT_TRUE(report.reason.empty());
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_TRUE(Has(f.messages.shown[0], L"ist in Ordnung")) << WideToUtf8(f.messages.shown[0]);
  EXPECT_TRUE(f.marks.marks.empty());
  EXPECT_EQ(f.Snapshot(), before) << "a check changes nothing";
  EXPECT_EQ(f.windows.mailClosed, 0);
  const std::vector<std::wstring> titles = {L"Pr\u00fcfung, Teil 1 von 3: Mail-Verzeichnis",
                                            L"Pr\u00fcfung, Teil 2 von 3: Programmverzeichnis",
                                            L"Pr\u00fcfung, Teil 3 von 3: Frei w\u00e4hlbares Verzeichnis", L""};
  EXPECT_EQ(f.windows.steps, titles);
  EXPECT_GE(f.windows.returned, 1);
}

// The test goes on past the first bad member, so every damaged one is named, and the parts
// whose archives are whole are offered as still restorable.
TEST(SetCheck, EveryDamagedMemberIsNamedWithWhatStillRestores) {
  CheckScene f;
  f.MakeTree("prog", {{"TheBat.exe", std::string(3000, 'x')}, {"plugin.dll", Noise(6000)},
                      {"good.txt", std::string(2000, 'g')}});
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}, {"Variable_Data.zip", "user"}});
  DamageMember(set / "TB_Prog.zip", L"TheBat.exe");
  DamageMember(set / "TB_Prog.zip", L"plugin.dll");

  const CheckReport report = f.RunCheck(set);

  EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  const std::wstring& message = f.messages.shown[0];
  EXPECT_EQ(report.reason, message);
  EXPECT_TRUE(Has(message, L"TB_Prog.zip (" + f.W("prog") + L"): besch\u00e4digte Dateien: ")) << WideToUtf8(message);
  EXPECT_TRUE(Has(message, L"TheBat.exe")) << WideToUtf8(message);
  EXPECT_TRUE(Has(message, L"plugin.dll")) << WideToUtf8(message);
  EXPECT_FALSE(Has(message, L"good.txt")) << WideToUtf8(message);
  EXPECT_FALSE(Has(message, L"TB_Mails.zip")) << WideToUtf8(message);
  EXPECT_TRUE(Has(message, L"weiterhin wiederherstellen: Mail-Verzeichnis, Frei w\u00e4hlbares Verzeichnis, "
                           L"Registrydaten. Dazu in der Best\u00e4tigung der Wiederherstellung nur diese ankreuzen."))
      << WideToUtf8(message);
  EXPECT_FALSE(Has(message, L"Im Mail-Verzeichnis")) << "the mail archive is whole";
  EXPECT_EQ(f.marks.marks[kSetName], set.wstring() + L"\\");

  // The list shows the mark on this set only, and only while the folder is the one checked.
  std::vector<ListRow> rows = {f.row, ListRow{L"15.12.2025 09:00:00", 0, L"D:\\other\\", L"15_12_2025#09_00_00"},
                               ListRow{L"14.12.2025 10:48:05", 0, L"E:\\copy\\", kSetName}};
  MarkDamagedRows(rows, f.marks, f.messages);
  EXPECT_EQ(rows[0].caption, L"14.12.2025 10:48:05 (besch\u00e4digt)");
  EXPECT_EQ(rows[1].caption, L"15.12.2025 09:00:00");
  EXPECT_EQ(rows[2].caption, L"14.12.2025 10:48:05");
}

// One damaged message base costs only its account: the others are named as sound, with the way
// to restore only them that the door offers.
TEST(SetCheck, ADamagedMailArchiveNamesItsSoundFoldersAndHowToRestoreThem) {
  for (const bool console : {false, true}) {
    CheckScene f;
    f.MakeTree("mail", {{"Alice/Inbox/a.tbb", Noise(4000)}, {"Bob/b.tbb", Noise(4000)}, {"Carol/c.tbb", Noise(4000)}});
    const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
    DamageMember(set / "TB_Mails.zip", L"Bob/b.tbb");

    const CheckReport report = f.RunCheck(set, console);

    EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    const std::wstring& message = f.messages.shown[0];
    EXPECT_TRUE(Has(message, L"besch\u00e4digte Dateien: Bob")) << WideToUtf8(message);
    // The scene's mail folder has its Inbox beside the three accounts.
    EXPECT_TRUE(Has(message, L"Im Mail-Verzeichnis sind 3 von 4 Ordnern unbesch\u00e4digt: Alice, Carol, Inbox."))
        << WideToUtf8(message);
    if (console) {
      EXPECT_TRUE(Has(message, L"brimvault restore 14_12_2025#10_48_05 /only mail /folder ORDNER.")) << WideToUtf8(message);
      EXPECT_FALSE(Has(message, L"ankreuzen")) << "the console has no ticks: " << WideToUtf8(message);
    } else {
      EXPECT_TRUE(Has(message, L"\u201eOrdner w\u00e4hlen \u2026\u201c und dort nur diese ankreuzen.")) << WideToUtf8(message);
      EXPECT_FALSE(Has(message, L"brimvault restore")) << WideToUtf8(message);
    }
  }
}

TEST(SetCheck, MissingUnreadableAndForeignPartsAreNamed) {
  CheckScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}, {"TB_Prog.zip", "prog"}});
  // The mail archive loses its directory; the description names a user folder whose archive
  // is not there; the registry export is not one.
  const std::vector<uint8_t> bytes = zip::test::ReadBytes(set / "TB_Mails.zip");
  brv::test::Put(set / "TB_Mails.zip", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2));
  brv::test::Put(set / "bck_info.dat", "[INFOS]\r\nTB_Mail_Dir=" + f.Utf8(f.W("mail")) + "\r\nTB_Prog_Dir=" +
                                           f.Utf8(f.W("prog")) + "\r\nVariable_Dir=" + f.Utf8(f.W("user")) +
                                           "\\\r\nTB_Reg=TheBat!.reg\r\n");
  brv::test::Put(set / "TheBat!.reg", "not an export");

  const CheckReport report = f.RunCheck(set);

  EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  const std::wstring& message = f.messages.shown[0];
  EXPECT_TRUE(Has(message, L"TB_Mails.zip (" + f.W("mail") + L"): Das Archiv l\u00e4sst sich nicht \u00f6ffnen"))
      << WideToUtf8(message);
  EXPECT_TRUE(Has(message, L"Variable_Data.zip (" + f.W("user") + L"): Das Archiv fehlt.")) << WideToUtf8(message);
  EXPECT_TRUE(Has(message, L"kein Registry-Export")) << WideToUtf8(message);
  EXPECT_TRUE(Has(message, L"weiterhin wiederherstellen: Programmverzeichnis.")) << WideToUtf8(message);
}

TEST(SetCheck, ACancelledCheckLeavesTheMarkAlone) {
  CheckScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}});
  f.marks.marks[kSetName] = set.wstring() + L"\\";
  f.cancelRequested = true;

  const CheckReport report = f.RunCheck(set);

  EXPECT_EQ(report.outcome, history::RunOutcome::Cancelled);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0], L"Vorgang abgebrochen");
  EXPECT_EQ(f.marks.marks.size(), 1u);
}

TEST(SetCheck, ASetWithoutDescriptionIsReportedAndNoRowDoesNothing) {
  CheckScene f;
  const fs::path set = f.MakeSet({{"TB_Mails.zip", "mail"}});
  fs::remove(set / "bck_info.dat");
  const CheckReport report = f.RunCheck(set);
  EXPECT_EQ(report.outcome, history::RunOutcome::Failed);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_TRUE(Has(f.messages.shown[0], L"bck_info.dat fehlt")) << WideToUtf8(f.messages.shown[0]);

  ZipCheckArchives archives(f.archiver_, [] { return false; });
  EXPECT_FALSE(CheckSet(nullptr, CheckServices{f.messages, f.disk, archives, f.windows, f.marks, f.nothingPending, f.operations}).ran);
}

}  // namespace
}  // namespace brv::catalogue::test
