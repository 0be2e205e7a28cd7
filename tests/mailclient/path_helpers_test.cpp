#include "mailclient/path_helpers.hpp"

#include <gtest/gtest.h>

namespace brv::mailclient {
namespace {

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
