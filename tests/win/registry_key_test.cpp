/*
 * Checks reading and opening keys against a real key under HKEY_CURRENT_USER, and the texts made
 * from system error codes. The fixture makes its key anew for each of its tests and deletes it
 * afterwards, so no values carry over. The error tests touch no key and stand outside the fixture.
 */
#include "win/registry_key.hpp"

#include <gtest/gtest.h>

#include "win/win_error.hpp"

namespace brv::win {
namespace {

const wchar_t kKey[] = L"Software\\BrimvaultTest\\RegistryKey";

class RegistryKeyTest : public ::testing::Test {
 protected:
  // A run cut short may have left the key behind, and RegCreateKeyExW would open it with its old
  // values.
  void SetUp() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.put(), nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    // Closed first, since a deleted key lingers until its last handle is closed.
    key_.reset();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }
  void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ::RegSetValueExW(key_.get(), name, 0, type, static_cast<const BYTE*>(data), size);
  }
  UniqueHkey key_;
};

TEST_F(RegistryKeyTest, ReadsStringValuesAsStoredAndNothingElse) {
  const wchar_t expandable[] = L"%APPDATA%\\The Bat!\\";
  Set(L"expand", REG_EXPAND_SZ, expandable, sizeof(expandable));
  // Stored without its terminator, as some programs write strings.
  const wchar_t bare[] = {L'a', L'b', L'c'};
  // Six bytes in all, so the expected "abc" cannot rest on a NUL in the stored data.
  Set(L"bare", REG_SZ, bare, sizeof(bare));
  Set(L"empty", REG_SZ, L"", sizeof(wchar_t));
  const DWORD number = 7;
  Set(L"number", REG_DWORD, &number, sizeof(number));

  const auto key = RegistryKey::OpenForReading(HKEY_CURRENT_USER, kKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString(L"expand"), L"%APPDATA%\\The Bat!\\");
  EXPECT_EQ(key->ReadString(L"bare"), L"abc");
  // A stored empty string is still a result; a number or a missing name gives none.
  EXPECT_EQ(key->ReadString(L"empty"), L"");
  EXPECT_FALSE(key->ReadString(L"number"));
  EXPECT_FALSE(key->ReadString(L"missing"));
}

TEST_F(RegistryKeyTest, AMissingKeyCannotBeOpened) {
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kKey));
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, L"Software\\BrimvaultTest\\Missing"));
  EXPECT_FALSE(RegistryKey::OpenForReading(HKEY_CURRENT_USER, L"Software\\BrimvaultTest\\Missing"));
}

TEST(WinError, CarriesTheActionAndTheSystemsReason) {
  const WinError error(L"Opening C:\\x.reg", ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(error.code(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Searching back from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(error.message().rfind(L"Opening C:\\x.reg: ", 0), 0u);
  EXPECT_GT(error.message().size(), std::wstring(L"Opening C:\\x.reg: ").size());
  EXPECT_NE(error.message().back(), L'\n');
}

TEST(WinError, TheSystemsTextOrTheCodeWhenItHasNone) {
  const std::wstring text = SystemText(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), L'\n');
  EXPECT_NE(text.back(), L'\r');
  EXPECT_EQ(SystemMessage(ERROR_FILE_NOT_FOUND), text);
  // A code no part of the system knows.
  EXPECT_EQ(SystemText(0x20001234), L"");
  // The code is written in decimal: System error 536875572.
  EXPECT_EQ(SystemMessage(0x20001234), L"System error " + std::to_wstring(0x20001234));
}

}  // namespace
}  // namespace brv::win
