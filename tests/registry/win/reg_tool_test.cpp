#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "common/codepage.hpp"
#include "registry/reg_import_check.hpp"
#include "registry/reg_text.hpp"
#include "registry/win/reg_tool.hpp"
#include "registry/win/registry_exports.hpp"
#include "registry/win/run_and_wait.hpp"
#include "standin_process.hpp"
#include "win/file_io.hpp"
#include "win/system.hpp"
#include "win/win_error.hpp"

namespace brv::registry {
namespace {

const wchar_t kRitKey[] = L"Software\\RIT";
const wchar_t kTheBatKey[] = L"Software\\RIT\\The Bat!";

std::wstring TempPath(const std::wstring& name) {
  wchar_t buffer[MAX_PATH];
  ::GetTempPathW(MAX_PATH, buffer);
  return std::wstring(buffer) + name;
}

// The temporary exports in their private folders in TEMP that exist right now.
std::vector<std::wstring> TemporaryExports() {
  std::vector<std::wstring> found;
  const std::wstring parent = TemporaryExportParent();
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW((parent + kTemporaryExportFolderPrefix + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring file = parent + entry.cFileName + L"\\" + kTemporaryExportName;
    // A private folder without its export file is listed by its own path, so an empty folder left
    // behind also shows up in the checks that expect nothing to remain.
    found.push_back(win::FileExists(file) ? file : parent + entry.cFileName);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return found;
}

// Imports an export file the way a restore imports a set's: its bytes, through the tool. True when
// the tool reports success.
bool ImportFile(const std::wstring& file) {
  const auto read = win::ReadWholeFile(file);
  return read && read.value() && ImportRegistryText(*read.value()).status == ImportResult::Status::Imported;
}

// Keeps whatever The Bat! branch the prefix holds (a seeded test installation) and puts it
// back after the test, which is free to replace or delete it meanwhile. A branch that cannot
// be saved is never touched: the test then fails before it begins.
class RitBranchGuard {
 public:
  RitBranchGuard() : saved_(TempPath(L"brv-rit-saved.reg")) {
    HKEY key = nullptr;
    existed_ = ::RegOpenKeyExW(HKEY_CURRENT_USER, kRitKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (key) ::RegCloseKey(key);
    ::DeleteFileW(saved_.c_str());
    if (existed_ && !ExportRegistryBranch(saved_)) {
      throw std::runtime_error("HKCU\\Software\\RIT could not be saved; it is left as it is");
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRitKey);
  }
  ~RitBranchGuard() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRitKey);
    if (existed_) ImportFile(saved_);
    ::DeleteFileW(saved_.c_str());
  }

 private:
  std::wstring saved_;
  // Stays false when there was no branch at the start; the destructor then leaves none behind.
  bool existed_ = false;
};

// Creates the key together with its missing parents, so a test can call this straight after the
// guard has removed the branch. A failed ASSERT in here leaves only this helper, and the test
// itself goes on.
void SetValue(const std::wstring& name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kTheBatKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  ::RegCloseKey(key);
}

void SetText(const std::wstring& name, const std::wstring& text) {
  SetValue(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::vector<BYTE> RegistrationBytes(std::size_t count) {
  std::vector<BYTE> bytes(count);
  // A fixed pattern, so that expected files can be written out by hand. The cast keeps the low
  // byte: i = 0 gives 11 (0b), i = 1 gives 48 (30), and i = 7 gives 270, which becomes 14 (0e). As
  // 37 is odd, the bytes repeat only after 256 steps.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(i * 37 + 11);
  return bytes;
}

void SetRegistration(const std::vector<BYTE>& bytes) {
  SetValue(L"RegistrationBlock", REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Asks for the size first and then reads the data. An empty optional means that the value or its
// key could not be read, which the tests use as the sign that it is absent.
std::optional<std::vector<BYTE>> ReadValue(const std::wstring& name) {
  DWORD size = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, kTheBatKey, name.c_str(), RRF_RT_ANY, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<BYTE> data(size);
  ::RegGetValueW(HKEY_CURRENT_USER, kTheBatKey, name.c_str(), RRF_RT_ANY, nullptr, data.data(), &size);
  // The second call sets the size it really delivered, which may be less than the first one
  // announced.
  data.resize(size);
  return data;
}

// Includes the terminating null, because SetText stores it and ReadValue returns it; without it
// the comparisons would differ by two bytes.
std::vector<BYTE> TextBytes(const std::wstring& text) {
  const auto* begin = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(begin, begin + (text.size() + 1) * sizeof(wchar_t));
}

// A folder whose name would change a command line read by cmd.exe.
std::wstring AwkwardFolder() {
  // The folder may be there from an earlier test; CreateDirectoryW then merely fails. Tests that
  // need a clean start therefore delete their own target file first.
  const std::wstring folder = TempPath(L"brv reg 100% & ^ !TEMP! x");
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// Plays the user: AskTargetFile hands back the path given to the constructor, and an empty
// optional stands for a cancelled dialog. The public fields record the calls so that a test can
// check both the texts and their number.
class FakeDialogs final : public ExportDialogs {
 public:
  explicit FakeDialogs(std::optional<std::wstring> target) : target_(std::move(target)) {}
  std::optional<std::wstring> AskTargetFile(const std::wstring& proposedName) override {
    proposed.push_back(proposedName);
    return target_;
  }
  void ShowNotInstalled() override { ++notInstalled; }
  void ShowResult(const std::wstring& text) override {
    results.push_back(text);
    // Taken while the message is being shown, since the temporary export is gone once the call
    // returns. The check for an empty list has to come first, because front() needs an element.
    temporaryExportPresentAtResult = !TemporaryExports().empty() && win::FileExists(TemporaryExports().front());
  }

  std::vector<std::wstring> proposed;
  std::vector<std::wstring> results;
  int notInstalled = 0;
  bool temporaryExportPresentAtResult = false;

 private:
  std::optional<std::wstring> target_;
};

TEST(RegTool, ExportAndImportKeepTheBranchThroughAwkwardPaths) {
  RitBranchGuard guard;
  SetText(L"ProgramDir", L"C:\\Program Files\\The Bat!");
  SetText(L"Working Directory", L"%APPDATA%\\The Bat!\\");
  const auto registration = RegistrationBytes(300);
  SetRegistration(registration);

  const std::wstring file = AwkwardFolder() + L"\\TheBat!.reg";
  ::DeleteFileW(file.c_str());
  ExportRegistryBranch(file);
  ASSERT_TRUE(win::FileExists(file));

  ::RegDeleteTreeW(HKEY_CURRENT_USER, kRitKey);
  ASSERT_FALSE(ReadValue(L"ProgramDir"));
  ASSERT_TRUE(ImportFile(file));
  EXPECT_EQ(ReadValue(L"ProgramDir"), TextBytes(L"C:\\Program Files\\The Bat!"));
  EXPECT_EQ(ReadValue(L"Working Directory"), TextBytes(L"%APPDATA%\\The Bat!\\"));
  EXPECT_EQ(ReadValue(L"RegistrationBlock"), registration);
  ::DeleteFileW(file.c_str());
}

TEST(RegTool, ArgumentsArriveAsOneEachWhateverTheyHold) {
  const std::wstring arguments[] = {L"C:\\a b\\100% & ^ !x!\\", L"say \"hi\"", L"", L"a\\\\\"b"};
  for (const auto& argument : arguments) {
    // The program name comes first because CommandLineToArgvW reads the first word by rules of its
    // own. The word after the argument shows whether the quotes were closed in the right place: if
    // not, it would run into the argument and the count would not be 3.
    const std::wstring line = L"prog.exe " + QuoteArgument(argument) + L" next";
    int count = 0;
    wchar_t** parsed = ::CommandLineToArgvW(line.c_str(), &count);
    ASSERT_EQ(count, 3) << line;
    EXPECT_EQ(parsed[1], argument);
    EXPECT_STREQ(parsed[2], L"next");
    ::LocalFree(parsed);
  }
}

TEST(RegTool, AProgramThatCannotBeStartedIsReportedWithTheSystemsReason) {
  try {
    StartHiddenAndWait(TempPath(L"no such program.exe"), L"");
    // Reached only when nothing was thrown; a missing program has to surface as an exception, not
    // as an exit code.
    FAIL() << "no error for a missing program";
  } catch (const win::WinError& error) {
    EXPECT_EQ(error.code(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

// Every file of `folder` whose name begins with `prefix`.
std::vector<std::wstring> FilesStartingWith(const std::wstring& folder, const std::wstring& prefix) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE find = ::FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(fd.cFileName);
  while (::FindNextFileW(find, &fd));
  ::FindClose(find);
  return names;
}

TEST(RegTool, AFailedExportLeavesTheOldFileAsItWasAndNothingBeside) {
  RitBranchGuard guard;  // the branch is gone now, so the tool fails
  const std::wstring folder = AwkwardFolder();
  const std::wstring target = folder + L"\\TheBat!.reg";
  const std::string old = "an export of last week";
  ASSERT_TRUE(win::ReplaceFileContents(target, old));

  EXPECT_FALSE(ExportRegistryBranch(target));
  EXPECT_EQ(win::ForFileStore(win::ReadWholeFile(target)).bytes, old);
  EXPECT_EQ(FilesStartingWith(folder, L"TheBat!.reg"), std::vector<std::wstring>{L"TheBat!.reg"});

  // Into a new set: no file at all.
  const std::wstring fresh = folder + L"\\fresh.reg";
  ::DeleteFileW(fresh.c_str());
  EXPECT_FALSE(ExportRegistryBranch(fresh));
  EXPECT_TRUE(FilesStartingWith(folder, L"fresh.reg").empty());
  ::DeleteFileW(target.c_str());
}

TEST(RegTool, ASuccessfulExportReplacesTheOldFileAndLeavesNothingBeside) {
  RitBranchGuard guard;
  SetText(L"ProgramDir", L"C:\\TB");
  const std::wstring folder = AwkwardFolder();
  const std::wstring target = folder + L"\\TheBat!.reg";
  ASSERT_TRUE(win::ReplaceFileContents(target, "an export of last week"));
  EXPECT_TRUE(ExportRegistryBranch(target));
  EXPECT_NE(DecodeRegText(win::ForFileStore(win::ReadWholeFile(target)).bytes).find(L"\"ProgramDir\"=\"C:\\\\TB\""),
            std::wstring::npos);
  EXPECT_EQ(FilesStartingWith(folder, L"TheBat!.reg"), std::vector<std::wstring>{L"TheBat!.reg"});
  ::DeleteFileW(target.c_str());
}

TEST(RegTool, AToolThatRunsOverItsLimitIsEndedAndGivesNoResult) {
  const std::wstring program = testing::StandinExePath();
  const auto start = ::GetTickCount64();
  EXPECT_FALSE(StartHiddenAndWait(program, L"--on-close=ignore", 1500).has_value());
  EXPECT_LT(::GetTickCount64() - start, 20000u);
  EXPECT_EQ(::FindWindowW(L"TMailerForm", nullptr), nullptr);
  // A tool that ends in time gives its exit code.
  EXPECT_EQ(StartHiddenAndWait(win::SystemFolder() + L"\\reg.exe", L"query HKCU\\NoSuchKeyAtAll"), 1u);
}

TEST(RegistrationExport, AOneLineValueGivesFourLinesThatImportAgain) {
  RitBranchGuard guard;
  SetText(L"ProgramDir", L"C:\\Program Files\\The Bat!");
  const auto registration = RegistrationBytes(8);
  SetRegistration(registration);
  const std::wstring target = AwkwardFolder() + L"\\TheBat!_Key.reg";
  ::DeleteFileW(target.c_str());

  FakeDialogs dialogs(target);
  ExportRegistrationOnly(dialogs);
  EXPECT_EQ(dialogs.proposed, std::vector<std::wstring>{L"TheBat!_Key.reg"});
  EXPECT_EQ(dialogs.results, std::vector<std::wstring>{L"Registry successfully backed up."});
  EXPECT_EQ(TemporaryExports(), std::vector<std::wstring>{});

  const auto written = win::ForFileStore(win::ReadWholeFile(target));
  ASSERT_EQ(written.status, FileReadResult::Status::ok);
  EXPECT_EQ(written.bytes,
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n"
            "\"RegistrationBlock\"=hex:0b,30,55,7a,9f,c4,e9,0e\r\n");

  ::RegDeleteTreeW(HKEY_CURRENT_USER, kRitKey);
  ASSERT_TRUE(ImportFile(target));
  EXPECT_EQ(ReadValue(L"RegistrationBlock"), registration);
  EXPECT_FALSE(ReadValue(L"ProgramDir"));
  ::DeleteFileW(target.c_str());
}

TEST(RegistrationExport, ALongValueKeepsItsContinuationLinesAndImportsWhole) {
  RitBranchGuard guard;
  const auto registration = RegistrationBytes(400);
  SetRegistration(registration);
  SetText(L"Zeta", L"after the registration");
  const std::wstring target = TempPath(L"brv long key.reg");
  ::DeleteFileW(target.c_str());

  FakeDialogs dialogs(target);
  ExportRegistrationOnly(dialogs);
  const auto written = win::ForFileStore(win::ReadWholeFile(target));
  ASSERT_EQ(written.status, FileReadResult::Status::ok);
  const auto lines = SplitLines(DecodeRegText(written.bytes));
  EXPECT_GT(lines.size(), 4u);
  EXPECT_EQ(written.bytes.find("Zeta"), std::string::npos);

  ::RegDeleteTreeW(HKEY_CURRENT_USER, kRitKey);
  ASSERT_TRUE(ImportFile(target));
  EXPECT_EQ(ReadValue(L"RegistrationBlock"), registration);
  ::DeleteFileW(target.c_str());
}

TEST(RegistrationExport, WithoutARegistrationNoFileIsWrittenAndTheFailureIsShown) {
  RitBranchGuard guard;
  // The registry ignores letter case in value names, but the filter on the exported lines does
  // not. The branch therefore exists and is exported, yet no line is kept.
  SetText(L"registrationblock", L"only in small letters");
  const std::wstring target = TempPath(L"brv no key.reg");
  ::DeleteFileW(target.c_str());

  FakeDialogs dialogs(target);
  ExportRegistrationOnly(dialogs);
  EXPECT_FALSE(win::FileExists(target));
  EXPECT_EQ(dialogs.results, std::vector<std::wstring>{L"Can't backup TheBat!_Key.reg"});
  // The failure is shown while the temporary export still exists; the next check shows that it is
  // removed by the time the call returns.
  EXPECT_TRUE(dialogs.temporaryExportPresentAtResult);
  EXPECT_EQ(TemporaryExports(), std::vector<std::wstring>{});
}

TEST(RegistryExports, WholeBranchIsWrittenWhereTheUserChose) {
  RitBranchGuard guard;
  SetText(L"ProgramDir", L"C:\\TB");
  const std::wstring target = AwkwardFolder() + L"\\TheBat!.reg";
  ::DeleteFileW(target.c_str());

  FakeDialogs dialogs(target);
  ExportWholeBranch(dialogs);
  EXPECT_EQ(dialogs.proposed, std::vector<std::wstring>{L"TheBat!.reg"});
  EXPECT_EQ(dialogs.results, std::vector<std::wstring>{L"Registry successfully backed up."});
  const auto written = win::ForFileStore(win::ReadWholeFile(target));
  EXPECT_NE(DecodeRegText(written.bytes).find(L"\"ProgramDir\"=\"C:\\\\TB\""), std::wstring::npos);
  ::DeleteFileW(target.c_str());
}

TEST(RegistryExports, WithoutTheBatBothRefuseBeforeAnyDialog) {
  // The guard alone sets the scene: it removes the branch, and without it the mail client counts
  // as not installed.
  RitBranchGuard guard;
  FakeDialogs dialogs(TempPath(L"never.reg"));
  ExportWholeBranch(dialogs);
  ExportRegistrationOnly(dialogs);
  // One refusal from each of the two calls.
  EXPECT_EQ(dialogs.notInstalled, 2);
  EXPECT_TRUE(dialogs.proposed.empty());
  EXPECT_TRUE(dialogs.results.empty());
}

TEST(RegistryExports, CancellingTheDialogExportsAndShowsNothing) {
  RitBranchGuard guard;
  SetText(L"ProgramDir", L"C:\\TB");
  FakeDialogs dialogs(std::nullopt);
  ExportWholeBranch(dialogs);
  ExportRegistrationOnly(dialogs);
  // Both exports got as far as asking for a file, so it was the cancelled dialog that stopped them
  // and not a missing branch.
  EXPECT_EQ(dialogs.proposed.size(), 2u);
  EXPECT_TRUE(dialogs.results.empty());
  EXPECT_EQ(TemporaryExports(), std::vector<std::wstring>{});
}

// TEMP is open to every process of the user. One of them may put a hard link to another file
// at the old fixed name of the temporary export; the export must leave that file alone.
TEST(RegistrationExport, NeverWritesThroughANamePreparedInTemp) {
  RitBranchGuard guard;
  SetRegistration(RegistrationBytes(8));
  const std::wstring victim = TempPath(L"brv victim.txt");
  const std::wstring planted = TemporaryExportParent() + kTemporaryExportName;
  ::DeleteFileW(planted.c_str());
  ASSERT_TRUE(win::ReplaceFileContents(victim, "precious"));
  ASSERT_TRUE(::CreateHardLinkW(planted.c_str(), victim.c_str(), nullptr));
  const std::wstring target = TempPath(L"brv planted key.reg");
  ::DeleteFileW(target.c_str());

  FakeDialogs dialogs(target);
  ExportRegistrationOnly(dialogs);
  EXPECT_EQ(dialogs.results, std::vector<std::wstring>{L"Registry successfully backed up."});
  EXPECT_EQ(win::ForFileStore(win::ReadWholeFile(victim)).bytes, "precious");
  EXPECT_EQ(win::ForFileStore(win::ReadWholeFile(planted)).bytes, "precious");
  EXPECT_EQ(TemporaryExports(), std::vector<std::wstring>{});
  for (const auto& file : {planted, victim, target}) ::DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace brv::registry

namespace brv::registry {
namespace {

// The import folders in TEMP that exist right now.
int ImportFolders() {
  int count = 0;
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW((TemporaryExportParent() + L"brv-import-*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do ++count;
  while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return count;
}

TEST(RegistryImport, TheToolsOwnExportPassesTheCheckAndImportsFromItsCheckedBytes) {
  RitBranchGuard guard;
  SetText(L"ProgramDir", L"C:\\Program Files\\The Bat!");
  const auto registration = RegistrationBytes(300);
  SetRegistration(registration);
  const std::wstring file = TempPath(L"brv-import-check.reg");
  ASSERT_TRUE(ExportRegistryBranch(file));
  const FileReadResult read = win::ForFileStore(win::ReadWholeFile(file));
  ASSERT_EQ(read.status, FileReadResult::Status::ok);
  ::DeleteFileW(file.c_str());
  const ImportCheck check = CheckImportFile(read.bytes);
  EXPECT_TRUE(check.Accepted()) << static_cast<int>(check.verdict) << " " << WideToUtf8(check.detail);

  ::RegDeleteTreeW(HKEY_CURRENT_USER, kRitKey);
  const int foldersBefore = ImportFolders();
  const ImportResult result = ImportRegistryText(read.bytes);
  EXPECT_EQ(result.status, ImportResult::Status::Imported);
  EXPECT_EQ(ReadValue(L"ProgramDir"), TextBytes(L"C:\\Program Files\\The Bat!"));
  EXPECT_EQ(ReadValue(L"RegistrationBlock"), registration);
  EXPECT_EQ(ImportFolders(), foldersBefore) << "the private folder goes with the import";
}

TEST(RegistryImport, AFileTheToolRejectsGivesItsExitCode) {
  RitBranchGuard guard;
  // Goes past CheckImportFile on purpose, so that the refusal comes from the tool itself and its
  // exit code reaches the result.
  const ImportResult result = ImportRegistryText("this is no registry file\r\n");
  EXPECT_EQ(result.status, ImportResult::Status::Failed);
  EXPECT_NE(result.exitCode, 0u);
}

// A backup set's folder may be open to other processes: a link put at the export's name beside
// the set must be replaced by the export, never written through, and no folder of the export's
// own stays behind.
TEST(RegTool, APrivateExportReplacesANamePreparedInTheSetFolder) {
  RitBranchGuard guard;
  SetText(L"ProgramDir", L"C:\\TB");
  const std::wstring folder = AwkwardFolder();
  const std::wstring target = folder + L"\\TheBat!.reg";
  const std::wstring victim = TempPath(L"brv set victim.txt");
  ::DeleteFileW(target.c_str());
  ASSERT_TRUE(win::ReplaceFileContents(victim, "precious"));
  ASSERT_TRUE(::CreateHardLinkW(target.c_str(), victim.c_str(), nullptr));

  EXPECT_TRUE(ExportRegistryBranchPrivately(target));

  EXPECT_EQ(win::ForFileStore(win::ReadWholeFile(victim)).bytes, "precious");
  EXPECT_NE(DecodeRegText(win::ForFileStore(win::ReadWholeFile(target)).bytes).find(L"\"ProgramDir\"=\"C:\\\\TB\""),
            std::wstring::npos);
  EXPECT_TRUE(FilesStartingWith(folder, L"brv-export-").empty());
  for (const auto& file : {target, victim}) ::DeleteFileW(file.c_str());
}

TEST(RegTool, AFailedPrivateExportLeavesNoFileAndNoFolder) {
  RitBranchGuard guard;  // the branch is gone now, so the tool fails
  const std::wstring folder = AwkwardFolder();
  const std::wstring target = folder + L"\\TheBat!.reg";
  ::DeleteFileW(target.c_str());
  EXPECT_FALSE(ExportRegistryBranchPrivately(target));
  EXPECT_FALSE(win::FileExists(target));
  // The folder has to go on the failing path as well, where there is no finished export to move
  // out of it.
  EXPECT_TRUE(FilesStartingWith(folder, L"brv-export-").empty());
}

}  // namespace
}  // namespace brv::registry
