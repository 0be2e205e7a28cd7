/*
 * Tables of Windows path spellings check the functions that compare, classify and rewrite paths
 * given as strings. Paths are compared as Windows would see them: case, the kind of separator, and
 * dots or blanks at the end of a name make no difference. Names count whole, so a shared beginning
 * of two names is no match. Spellings that need resolving first, such as short names or "..", are
 * turned down rather than interpreted.
 */
#include "common/path_rules.hpp"

#include <gtest/gtest.h>

namespace brv {
namespace {

// The inner path may equal the outer one, but a match has to end where a name ends: "C:\MailBox"
// begins with "C:\Mail" and is still outside it. An empty outer path contains nothing, so an unset
// folder does not seem to hold every path.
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

// The two answers are independent, and a caller that needs an ordinary folder has to ask both.
// "C:\" is full and a root, "c:" is a root without being full, and "C:Mail" is neither, as it
// depends on the drive's current folder. A "." or ".." between the names also keeps a path from
// being full.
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

// Climbing from "C:\Mail\Inbox\" gives "C:\Mail", then "C:\", then an empty string, which marks
// the end. A root returned as parent keeps its backslash, because "C:" alone would not be a full
// path.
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

// Windows reserves these names in any folder, so each part of the path counts and not just the
// last: "C:\x\Com1 \y" is caught in the middle. An extension, or a dot or blank at the end, does
// not hide the name. It must otherwise fit whole, which lets "COM10", "com" and "null" through.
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

// The matched front goes and the rest is appended untouched. In "C:\Old\Mail. \x" the dot and
// blank belong to the matched name and vanish with it, leaving "\x" to follow "D:\Mail". A
// backslash at the end of either folder argument adds nothing to the result. A relative folder or
// a whole drive as the one to replace is refused.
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
    // Tested first because comparing a wide string with a null pointer is undefined.
    if (!c.expected) {
      EXPECT_FALSE(replaced.has_value());
    } else {
      // Ends the test on an empty result, which the next line would otherwise dereference.
      ASSERT_TRUE(replaced.has_value());
      EXPECT_EQ(*replaced, c.expected);
    }
  }
}

}  // namespace
}  // namespace brv
