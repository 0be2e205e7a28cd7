#include "mailclient/path_helpers.hpp"

#include <gtest/gtest.h>

namespace brv::mailclient {
namespace {

TEST(CheckPfadEnd, AddsOneBackslashOnlyWhenMissing) {
  struct Case { const wchar_t* path; const wchar_t* expected; };
  const Case cases[] = {
      {L"", L"\\"},
      {L"C:\\Mail", L"C:\\Mail\\"},
      {L"C:\\Mail\\", L"C:\\Mail\\"},
      {L"C:", L"C:\\"},
      {L"C:\\Mail/", L"C:\\Mail/\\"},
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

// Seven pixels a character, like a narrow proportional font on average.
int SevenPixelsEach(std::wstring_view text) { return static_cast<int>(text.size()) * 7; }

TEST(ShortenPath, DropsLeadingFoldersStepByStepUntilTheTextFits) {
  struct Case { const wchar_t* path; int maxWidth; const wchar_t* expected; };
  const Case cases[] = {
      // A 40-character path fits a 300-pixel label whole.
      {L"C:\\Users\\Anna\\AppData\\Roaming\\The Bat!\\a", 300, L"C:\\Users\\Anna\\AppData\\Roaming\\The Bat!\\a"},
      {L"C:\\Program Files\\The Bat!", 7 * 25, L"C:\\Program Files\\The Bat!"},
      {L"C:\\Program Files\\The Bat!", 7 * 24, L"C:\\...\\The Bat!"},
      {L"C:\\Program Files\\The Bat!", 7 * 13, L"...\\The Bat!"},
      {L"C:\\Program Files\\The Bat!", 7 * 9, L"The Bat!"},
      {L"C:\\Program Files\\The Bat!", 7 * 3, L"The Bat!"},
      // A long path keeps its drive, the rooted ellipsis and the tail that fits.
      {L"C:\\Users\\Anna\\AppData\\Roaming\\The Bat!\\Mail\\Account One\\", 7 * 30,
       L"C:\\...\\Mail\\Account One\\"},
      // A folder path has no name part and shrinks to the ellipsis, then to nothing.
      {L"C:\\Mail\\Inbox\\", 7 * 5, L"...\\"},
      {L"C:\\Mail\\Inbox\\", 7 * 3, L""},
      // A leading point reads as an earlier ellipsis; a hidden folder still shortens cleanly.
      {L"D:\\.hidden\\x\\file.txt", 7 * 17, L"D:\\...\\x\\file.txt"},
      {L"\\\\server\\share\\The Bat!\\Mail", 7 * 20, L"\\...\\The Bat!\\Mail"},
      {L"plain name", 7, L"plain name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortenPath(c.path, SevenPixelsEach, c.maxWidth), c.expected) << c.path << L" in " << c.maxWidth;
  }
}

}  // namespace
}  // namespace brv::mailclient
