/*
 * Checks how the mail client's folders are read from the registry, how missing folders are created
 * and how marker files are recognised, all against the real registry and file system. The lookup
 * tests fill a key below HKEY_CURRENT_USER and hand its path to the functions, so the user's own
 * installation takes no part. The folder tests build their trees in TEMP and remove them from the
 * innermost folder outwards, because RemoveDirectoryW deletes only empty folders.
 */
#include "mailclient/win/installed_client.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include "mailclient/source_checks.hpp"
#include "win/system.hpp"

namespace brv::mailclient {
namespace {

// A throw-away key of our own, so that a real or seeded The Bat! stays untouched.
class TestKey {
 public:
  // Deleting first matters: RegCreateKeyExW opens a key that is already there, and a ProgramDir
  // left by a broken-off run would then hide the ProgramDir64 that the test sets.
  explicit TestKey(const std::wstring& path) : path_(path) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
  }
  ~TestKey() {
    ::RegCloseKey(key_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }
  // The size is in bytes and counts the terminating null: "D:\TheBat" has 9 characters and is
  // stored as 20 bytes.
  void Set(const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) {
    ::RegSetValueExW(key_, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

 private:
  std::wstring path_;
  HKEY key_ = nullptr;
};

const wchar_t kTestKey[] = L"Software\\BrimvaultTest\\MailClient";

TEST(InstalledMailClient, ReadsTheFoldersFromTheKey) {
  TestKey key(kTestKey);
  key.Set(L"ProgramDir64", L"C:\\Program Files\\The Bat!");
  key.Set(L"Working Directory", L"%APPDATA%\\The Bat!\\", REG_EXPAND_SZ);
  ::SetEnvironmentVariableW(L"APPDATA", L"C:\\Users\\Test User\\AppData\\Roaming");

  EXPECT_TRUE(IsMailClientInstalledAt(HKEY_CURRENT_USER, kTestKey));
  const auto found = DiscoverMailClientAt(HKEY_CURRENT_USER, kTestKey);
  EXPECT_EQ(found.programDir, L"C:\\Program Files\\The Bat!");
  // The variable is filled in from the environment set above, and the closing backslash stays.
  EXPECT_EQ(found.mailDir, L"C:\\Users\\Test User\\AppData\\Roaming\\The Bat!\\");

  // ProgramDir64 is still set, so this shows that ProgramDir wins when both values exist.
  key.Set(L"ProgramDir", L"D:\\TheBat");
  EXPECT_EQ(DiscoverMailClientAt(HKEY_CURRENT_USER, kTestKey).programDir, L"D:\\TheBat");
}

TEST(InstalledMailClient, AMissingKeyMeansNotInstalled) {
  const std::wstring missing = L"Software\\BrimvaultTest\\NoSuchMailClient";
  ::RegDeleteTreeW(HKEY_CURRENT_USER, missing.c_str());
  EXPECT_FALSE(IsMailClientInstalledAt(HKEY_CURRENT_USER, missing));
  const auto found = DiscoverMailClientAt(HKEY_CURRENT_USER, missing);
  EXPECT_FALSE(found.programDir);
  EXPECT_FALSE(found.mailDir);
}

std::wstring TempFolder(const std::wstring& name) {
  wchar_t buffer[MAX_PATH];
  ::GetTempPathW(MAX_PATH, buffer);
  return std::wstring(buffer) + name;
}

TEST(EnsureFolder, CreatesEveryMissingParentAndAcceptsAnExistingFolder) {
  const std::wstring root = TempFolder(L"brv ensure folder");
  const std::wstring deep = root + L"\\a b\\100%\\c\\";
  EnsureFolder(deep);
  EXPECT_TRUE(win::FolderExists(deep));
  EnsureFolder(deep);
  EXPECT_TRUE(win::FolderExists(deep));
  ::RemoveDirectoryW((root + L"\\a b\\100%\\c").c_str());
  ::RemoveDirectoryW((root + L"\\a b\\100%").c_str());
  ::RemoveDirectoryW((root + L"\\a b").c_str());
  ::RemoveDirectoryW(root.c_str());
}

TEST(MailMarkerFiles, AFolderNamedLikeAMarkerDoesNotCount) {
  const std::wstring folder = TempFolder(L"brv marker test");
  // The name alone would match here; win::FileExists has to turn the folder down. The call also
  // creates the parent that the real marker file needs below.
  EnsureFolder(folder + L"\\CONFIG.CDB");
  EXPECT_FALSE(HasMailMarkerFile(folder, win::FileExists));
  const std::wstring marker = folder + L"\\AccOrder.CFG";
  ::CloseHandle(::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  EXPECT_TRUE(HasMailMarkerFile(folder, win::FileExists));
  ::DeleteFileW(marker.c_str());
  ::RemoveDirectoryW((folder + L"\\CONFIG.CDB").c_str());
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace brv::mailclient
