#include "common/path_rules.hpp"

#include <gtest/gtest.h>

#include <string>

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

TEST(CheckPfadEnd, AddsOneBackslashOnlyWhenMissing) {
  struct Case { const wchar_t* path; const wchar_t* expected; };
  const Case cases[] = {
      {L"", L"\\"},
      {L"C:\\Mail", L"C:\\Mail\\"},
      {L"C:\\Mail\\", L"C:\\Mail\\"},
      {L"C:", L"C:\\"},
      {L"C:\\Mail/", L"C:\\Mail/\\"},
      {L"C:\\", L"C:\\"},
      {L"\\\\server\\share", L"\\\\server\\share\\"},
      {L"\\\\?\\C:\\Mail", L"\\\\?\\C:\\Mail\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckPfadEnd(c.path), c.expected) << c.path;
}

TEST(PathsOverlap, FindsEitherFolderInsideTheOther) {
  struct Case { const wchar_t* a; const wchar_t* b; bool overlap; };
  const Case cases[] = {
      {L"C:\\Program Files\\The Bat!", L"C:\\Program Files\\The Bat!\\Plugins\\", true},
      {L"C:\\Program Files\\The Bat!\\Plugins\\", L"C:\\Program Files\\The Bat!", true},
      {L"C:\\Program Files\\The Bat!", L"C:\\Program Files\\The Bat!\\", true},
      // Only whole folder names count: "The Bat!2" is not inside "The Bat!".
      {L"C:\\Program Files\\The Bat!", L"C:\\Program Files\\The Bat!2\\", false},
      // Windows takes both for the same folder, whatever the case of their letters.
      {L"C:\\Program Files\\The Bat!", L"c:\\program files\\the bat!\\Plugins\\", true},
      {L"C:\\Program Files\\The Bat!", L"C:/Program Files/The Bat!/Plugins", true},
      {L"C:\\Tools", L"D:\\Tools", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PathsOverlap(c.a, c.b), c.overlap) << c.a << L" / " << c.b;
}

TEST(PathRules, WithoutTrailingBackslashKeepsADriveRoot) {
  struct Case {
    const wchar_t* path;
    const wchar_t* trimmed;
  };
  const Case cases[] = {
      {L"", L""},
      {L"C:\\Mail", L"C:\\Mail"},
      {L"C:\\Mail\\", L"C:\\Mail"},
      {L"C:\\Mail\\\\", L"C:\\Mail"},
      {L"C:\\Mail/", L"C:\\Mail"},
      // "C:" alone would name the current folder of drive C.
      {L"C:\\", L"C:\\"},
      {L"C:\\\\", L"C:\\"},
      {L"C:", L"C:"},
      {L"\\\\?\\C:\\", L"\\\\?\\C:\\"},
      {L"\\\\?\\C:\\Mail\\", L"\\\\?\\C:\\Mail"},
      {L"\\\\server\\share\\", L"\\\\server\\share"},
      {L"\\\\server\\share\\Sets\\", L"\\\\server\\share\\Sets"},
      {L"\\\\?\\UNC\\server\\share\\", L"\\\\?\\UNC\\server\\share"},
      {L"\\", L"\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutTrailingBackslash(c.path), c.trimmed) << c.path;
}

TEST(PathRules, SameFileNameFoldsCaseOnly) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  };
  const Case cases[] = {
      {L"bck_info.dat", L"BCK_INFO.DAT", true},   {L"TheBat!.reg", L"thebat!.REG", true},
      {L"\u00c4nderung.txt", L"\u00e4NDERUNG.TXT", true}, {L"bck_info.dat", L"bck_info.dat.", false},
      {L"a", L"b", false},                        {L"", L"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.a << L" / " << c.b;
}

TEST(PathRules, VolumeRoot) {
  struct Case {
    const wchar_t* path;
    const wchar_t* root;
  };
  const Case cases[] = {
      {L"D:\\Sets\\x", L"D:\\"}, {L"D:", L"D:\\"}, {L"D:Sets", L""}, {L"\\\\nas\\share\\Sets", L"\\\\nas\\share\\"},
      {L"\\\\nas", L""},           {L"Sets", L""},     {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(VolumeRoot(c.path), c.root) << c.path;
}

TEST(PathRules, JoinPath) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* name;
    const wchar_t* joined;
  };
  const Case cases[] = {
      {L"D:\\Sets", L"bck_info.dat", L"D:\\Sets\\bck_info.dat"},
      {L"D:\\Sets\\", L"bck_info.dat", L"D:\\Sets\\bck_info.dat"},
      {L"D:\\", L"x", L"D:\\x"},
      {L"\\\\nas\\share", L"x", L"\\\\nas\\share\\x"},
      {L"", L"x", L"\\x"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder;
}

TEST(PathRules, SamePathAndOverlapFoldCaseAndSeparators) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
    bool overlap;
  };
  const Case cases[] = {
      {L"C:\\Mail", L"c:\\MAIL\\", true, true},
      {L"C:\\Mail", L"C:/Mail/", true, true},
      {L"C:\\Mail", L"C:\\Mail.", true, true},
      {L"C:\\Mail", L"C:\\Mail\\Inbox", false, true},
      {L"C:\\Mail\\Inbox", L"C:\\mail", false, true},
      {L"C:\\Mail", L"C:\\MailBox", false, false},
      {L"C:\\Mail", L"D:\\Mail", false, false},
      {L"\\\\NAS\\Share\\Mail", L"\\\\nas\\share\\mail\\", true, true},
      {L"\\\\nas\\share", L"\\\\nas\\share\\Sets", false, true},
      {L"C:\\", L"C:\\Mail", false, true},
      {L"C:\\Mail", L"", false, false},
      // Windows folds letters beyond ASCII too, whatever the C library's locale.
      {L"D:\\M\u00fcll", L"d:\\M\u00dcLL\\", true, true},
      {L"D:\\\u00c9t\u00e9\\Sets", L"d:\\\u00e9T\u00c9", false, true},
      {L"D:\\\u041f\u043e\u0447\u0442\u0430", L"D:\\\u043f\u043e\u0447\u0442\u0430", true, true},
      {L"D:\\\u03b1", L"D:\\\u0391\\", true, true},
      {L"D:\\\u00fc", L"D:\\u", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SamePath(c.a, c.b), c.same) << c.a << L" / " << c.b;
    EXPECT_EQ(IsSameOrInside(c.a, c.b) && IsSameOrInside(c.b, c.a), c.same) << c.a << L" / " << c.b;
    EXPECT_EQ(SamePath(c.b, c.a), c.same) << c.b << L" / " << c.a;
    EXPECT_EQ(PathsOverlap(c.a, c.b), c.overlap) << c.a << L" / " << c.b;
    EXPECT_EQ(PathsOverlap(c.b, c.a), c.overlap) << c.b << L" / " << c.a;
  }
}

TEST(PathRules, RootLength) {
  struct Case {
    const wchar_t* path;
    size_t root;
  };
  const Case cases[] = {
      {L"C:\\Mail", 3},
      {L"C:", 2},
      {L"C:Mail", 2},
      {L"\\Mail", 1},
      {L"Mail", 0},
      {L"", 0},
      {L"\\\\server\\share\\Mail", 15},
      {L"\\\\server\\share", 14},
      {L"\\\\?\\C:\\Mail", 7},
      {L"\\\\?\\UNC\\server\\share\\Mail", 21},
      {L"\\\\?\\UNC\\server\\share", 20},
      {L"\\\\.\\C:\\Mail", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(RootLength(c.path), c.root) << c.path;
  EXPECT_TRUE(IsRoot(L"\\\\?\\UNC\\server\\share\\"));
  EXPECT_TRUE(IsRoot(L"\\\\?\\C:\\"));
  EXPECT_FALSE(IsRoot(L"\\\\?\\C:\\Mail"));
}

TEST(PathRules, ExtendedLengthForms) {
  struct Case {
    const wchar_t* plain;
    const wchar_t* extended;
  };
  const Case cases[] = {
      {L"C:\\Mail\\x.txt", L"\\\\?\\C:\\Mail\\x.txt"},
      {L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
      {L"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
      {L"\\\\.\\COM1", L"\\\\.\\COM1"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtendedLengthForm(c.plain), c.extended) << c.plain;
  // And back: the plain form of each extended one.
  for (const Case& c : cases) {
    if (std::wstring(c.plain).rfind(L"\\\\?\\", 0) == 0 || std::wstring(c.plain).rfind(L"\\\\.\\", 0) == 0) continue;
    EXPECT_EQ(WithoutExtendedLengthPrefix(c.extended), c.plain) << c.extended;
  }
  EXPECT_EQ(WithoutExtendedLengthPrefix(L"\\\\.\\COM1"), L"\\\\.\\COM1");
  EXPECT_EQ(WithoutExtendedLengthPrefix(L"D:\\x"), L"D:\\x");
}


TEST(PathRules, ReplaceLeadingFolder) {
  struct Case {
    const wchar_t* path;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* expected;  // null: not replaced
  };
  const Case cases[] = {
      {L"C:\\Users\\old\\AppData\\Roaming\\The Bat!", L"C:\\Users\\old\\AppData\\Roaming\\The Bat!",
       L"C:\\Users\\new\\AppData\\Roaming\\The Bat!", L"C:\\Users\\new\\AppData\\Roaming\\The Bat!"},
      // The rest keeps its spelling and its trailing backslash.
      {L"C:\\Old\\Mail\\Inbox\\Account.CFG", L"C:\\Old\\Mail", L"D:\\Mail", L"D:\\Mail\\Inbox\\Account.CFG"},
      {L"C:\\Old\\Mail\\", L"C:\\Old\\Mail", L"D:\\Mail", L"D:\\Mail\\"},
      {L"C:\\Old\\Mail", L"C:\\Old\\Mail\\", L"D:\\Mail\\", L"D:\\Mail"},
      // Another case and the other separator are the same folder to the system.
      {L"c:\\OLD\\mail\\x", L"C:\\Old\\Mail", L"D:\\Mail", L"D:\\Mail\\x"},
      {L"C:/Old/Mail/x", L"C:\\Old\\Mail", L"D:\\Mail", L"D:\\Mail/x"},
      {L"C:\\Old\\Mail. \\x", L"C:\\Old\\Mail", L"D:\\Mail", L"D:\\Mail\\x"},
      // Whole names only.
      {L"C:\\Old\\MailBox\\x", L"C:\\Old\\Mail", L"D:\\Mail", nullptr},
      {L"C:\\Old", L"C:\\Old\\Mail", L"D:\\Mail", nullptr},
      // Forms the system would have to resolve on the old computer are left alone.
      {L"C:\\PROGRA~1\\THEBAT~1\\x", L"C:\\Program Files\\The Bat!", L"D:\\The Bat!", nullptr},
      {L"%APPDATA%\\The Bat!\\x", L"C:\\Users\\old\\AppData\\Roaming\\The Bat!", L"D:\\Mail", nullptr},
      {L"Mail\\x", L"Mail", L"D:\\Mail", nullptr},
      {L"C:\\x", L"C:\\", L"D:\\", nullptr},
      {L"\\\\nas\\share\\Mail\\x", L"\\\\NAS\\share\\mail", L"E:\\Mail", L"E:\\Mail\\x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<std::wstring> replaced = ReplaceLeadingFolder(c.path, c.from, c.to);
    if (!c.expected) {
      EXPECT_FALSE(replaced.has_value());
    } else {
      ASSERT_TRUE(replaced.has_value());
      EXPECT_EQ(*replaced, c.expected);
    }
  }
}

}  // namespace
}  // namespace brv
