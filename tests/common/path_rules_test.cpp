#include "common/path_rules.hpp"

#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(PathRules, SameOrInside) {
  struct Case {
    const wchar_t* inner;
    const wchar_t* outer;
    bool inside;
  };
  const Case cases[] = {
      {L"C:\\Mail", L"C:\\Mail", true},
      {L"C:\\Mail\\", L"c:\\mail", true},
      {L"C:/Mail/Inbox", L"C:\\MAIL\\", true},
      {L"C:\\Mail\\Inbox", L"C:\\", true},
      {L"C:\\Windows\\System32", L"C:\\Windows. ", true},
      {L"C:\\Windows..\\System32", L"C:\\Windows", true},
      {L"C:\\MailBox", L"C:\\Mail", false},
      {L"C:\\Mail", L"C:\\Mail\\Inbox", false},
      {L"D:\\Mail", L"C:\\Mail", false},
      {L"\\\\nas\\share\\sets", L"\\\\NAS\\Share", true},
      {L"\\\\nas\\shared", L"\\\\nas\\share", false},
      {L"C:\\x", L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSameOrInside(c.inner, c.outer), c.inside) << c.inner << L" in " << c.outer;
}

TEST(PathRules, FullPathsAndRoots) {
  struct Case {
    const wchar_t* path;
    bool full;
    bool root;
  };
  const Case cases[] = {
      {L"C:\\Mail", true, false},
      {L"C:\\Mail\\", true, false},
      {L"\\\\server\\share\\Mail", true, false},
      {L"C:\\", true, true},
      {L"c:", false, true},
      {L"\\\\server\\share", true, true},
      {L"\\\\server\\share\\", true, true},
      {L"Mail", false, false},
      {L"..\\Mail", false, false},
      {L"C:Mail", false, false},
      {L"\\Mail", false, false},
      {L"\\", false, true},
      {L"C:\\Mail\\..\\Windows", false, false},
      {L"C:\\.\\Mail", false, false},
      {L"\\\\?\\C:\\Mail", false, false},
      {L"\\\\.\\C:\\Mail", false, false},
      {L"\\\\server", false, true},
      {L"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFullPath(c.path), c.full) << c.path;
    EXPECT_EQ(IsRoot(c.path), c.root) << c.path;
  }
}

TEST(PathRules, ParentFolder) {
  struct Case {
    const wchar_t* path;
    const wchar_t* parent;
  };
  const Case cases[] = {
      {L"C:\\Mail\\Inbox\\", L"C:\\Mail"}, {L"C:\\Mail", L"C:\\"}, {L"C:\\", L""},
      {L"\\\\nas\\share\\sets", L"\\\\nas\\share\\"}, {L"\\\\nas\\share", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
}

TEST(PathRules, DeviceNames) {
  struct Case {
    const wchar_t* path;
    bool device;
  };
  const Case cases[] = {
      {L"CON", true},           {L"C:\\Restore\\nul", true},  {L"C:\\NUL.txt", true},  {L"C:\\x\\Com1 \\y", true},
      {L"LPT9", true},          {L"D:\\aux.", true},          {L"C:\\com\\x", false},  {L"C:\\COM10", false},
      {L"C:\\Restore\\null", false}, {L"C:\\console", false}, {L"\\\\nas\\share\\con", true},
      {L"C:\\Restore", false},  {L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesDevice(c.path), c.device) << c.path;
}

}  // namespace
}  // namespace brv
