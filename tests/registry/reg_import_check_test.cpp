#include "registry/reg_import_check.hpp"

#include <gtest/gtest.h>

#include "common/codepage.hpp"
#include "reg_test_files.hpp"

namespace brv::registry {
namespace {

using Verdict = ImportCheck::Verdict;

using test::Utf16File;

std::string AnsiFile(const std::wstring& text) { return WideToAnsi(text); }

// The version line and the encoding belong together: version 5 goes with UTF-16, REGEDIT4 with
// ANSI. The row that writes version 5 in ANSI is therefore no export.
const std::wstring kV5 = L"Windows Registry Editor Version 5.00\r\n\r\n";
const std::wstring kV4 = L"REGEDIT4\r\n\r\n";
// Carries no version line, so that it can follow either one, and ends with a line break so that a
// row can append further lines.
const std::wstring kTheBat = L"[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n\"ProgramDir\"=\"C:\\\\TB\"\r\n";

TEST(CheckImportFile, AcceptsOnlyKeysOfTheBranchInEitherEncoding) {
  struct Case {
    const char* what;
    std::string bytes;
    Verdict verdict;
    std::wstring detail;
  };
  // The near misses guard the comparison with the branch: RITUAL shares its first letters, so a
  // match has to end at a backslash or at the end of the name. Rows with a NUL inside give the
  // length explicitly, because a string built from a plain literal would stop at the NUL; the
  // UTF-16 BE row is 4 bytes, FE FF 00 52.
  const Case cases[] = {
      {"UTF-16 export of the branch", Utf16File(kV5 + L"[HKEY_CURRENT_USER\\Software\\RIT]\r\n\r\n" + kTheBat),
       Verdict::Accepted, L""},
      {"ANSI export of the branch", AnsiFile(kV4 + kTheBat + L"\"Name\"=\"M\u00fcller\"\r\n"), Verdict::Accepted, L""},
      {"letter case of the branch", AnsiFile(kV4 + L"[hkey_current_user\\SOFTWARE\\rit\\x]\r\n"), Verdict::Accepted,
       L""},
      {"deleting a key of the branch", Utf16File(kV5 + L"[-HKEY_CURRENT_USER\\Software\\RIT\\The Bat!\\Old]\r\n"),
       Verdict::Accepted, L""},
      {"HKLM Run, UTF-16",
       Utf16File(kV5 + L"[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n\"x\"=\"y\"\r\n"),
       Verdict::ForeignKey, L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {"HKLM, ANSI", AnsiFile(kV4 + L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\x]\r\n"), Verdict::ForeignKey,
       L"HKEY_LOCAL_MACHINE\\SOFTWARE\\x"},
      {"mixed: a foreign key after the branch",
       Utf16File(kV5 + kTheBat + L"\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"),
       Verdict::ForeignKey, L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {"deleting a foreign key", AnsiFile(kV4 + kTheBat + L"[-HKEY_CURRENT_USER\\Software\\Policies]\r\n"),
       Verdict::ForeignKey, L"HKEY_CURRENT_USER\\Software\\Policies"},
      {"a name that only begins like the branch", AnsiFile(kV4 + L"[HKEY_CURRENT_USER\\Software\\RITUAL]\r\n"),
       Verdict::ForeignKey, L"HKEY_CURRENT_USER\\Software\\RITUAL"},
      {"empty names", AnsiFile(kV4 + L"[HKEY_CURRENT_USER\\Software\\RIT\\\\x]\r\n"), Verdict::ForeignKey,
       L"HKEY_CURRENT_USER\\Software\\RIT\\\\x"},
      {"header after blanks", AnsiFile(kV4 + kTheBat + L"  \t[HKEY_CLASSES_ROOT\\exefile]\r\n"), Verdict::ForeignKey,
       L"HKEY_CLASSES_ROOT\\exefile"},
      // A line that goes on after a backslash is still a header when it starts with "[".
      {"header inside a continued value",
       AnsiFile(kV4 + kTheBat + L"\"b\"=hex:01,02,\\\r\n[HKEY_USERS\\.DEFAULT\\x]\r\n"), Verdict::ForeignKey,
       L"HKEY_USERS\\.DEFAULT\\x"},
      {"lone CR before a header", AnsiFile(kV4 + kTheBat + L"\"a\"=\"b\"\r[HKEY_LOCAL_MACHINE\\x]\r\n"),
       Verdict::ForeignKey, L"HKEY_LOCAL_MACHINE\\x"},
      {"header without its bracket", AnsiFile(kV4 + L"[HKEY_CURRENT_USER\\Software\\RIT\r\n"), Verdict::ForeignKey,
       L"[HKEY_CURRENT_USER\\Software\\RIT"},
      {"no export header", AnsiFile(L"[HKEY_CURRENT_USER\\Software\\RIT]\r\n"), Verdict::NotAnExport, L"REGEDIT4"},
      {"version 5 header in ANSI", AnsiFile(kV5 + kTheBat), Verdict::NotAnExport, L"REGEDIT4"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + AnsiFile(kV4 + kTheBat), Verdict::NotAnExport, L"encoding"},
      {"UTF-16 BE", std::string("\xFE\xFF\0R", 4), Verdict::NotAnExport, L"encoding"},
      {"NUL hides the rest of a line", AnsiFile(kV4) + std::string("\"a\"=\"b\"\0[HKEY_LOCAL_MACHINE\\x]\r\n", 33),
       Verdict::NotAnExport, L"NUL"},
      {"empty file", "", Verdict::NotAnExport, L"REGEDIT4"},
  };
  for (const Case& c : cases) {
    // A failed EXPECT does not end the loop, so the trace tells which row it came from.
    SCOPED_TRACE(c.what);
    const ImportCheck check = CheckImportFile(c.bytes);
    EXPECT_EQ(check.verdict, c.verdict);
    // The detail gives the key as the file spells it, without the minus sign of a deletion; a
    // header that lacks its closing bracket is given as the whole line.
    EXPECT_EQ(check.detail, c.detail);
  }
}

}  // namespace
}  // namespace brv::registry
