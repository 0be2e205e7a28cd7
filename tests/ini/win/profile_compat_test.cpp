// Our settings file against the system's own profile functions: the same odd files must give
// the same answers, and the same writes the same bytes. Under Wine the system's side is Wine's
// implementation; where it departs from Windows' documented behaviour our side keeps to
// Windows, and each such case says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/codepage.hpp"
#include "ini/settings_file.hpp"
#include "win/file_io.hpp"

namespace fs = std::filesystem;
using brv::SettingsFile;

namespace {

const wchar_t kDefault[] = L"<default>";
brv::win::WindowsFileStore files;

class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = fs::temp_directory_path() / (L"brv-profile-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                         std::to_wstring(GetTickCount64()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::wstring File(const std::wstring& name) const { return (path_ / name).wstring(); }

 private:
  fs::path path_;
};

void Put(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Get(const std::wstring& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf16(const std::wstring& text, bool bigEndian = false) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : brv::WideToUtf16(text)) {
    char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// The system's answer with the 2048-character buffer that a classic ReadString passes.
std::wstring SystemRead(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
  std::vector<wchar_t> buffer(2048);
  DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), kDefault, buffer.data(),
                                     static_cast<DWORD>(buffer.size()), path.c_str());
  return std::wstring(buffer.data(), n);
}

std::vector<std::wstring> SystemKeys(const std::wstring& path, const std::wstring& section) {
  std::vector<wchar_t> buffer(1 << 20);
  DWORD n = GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer.data(), static_cast<DWORD>(buffer.size()),
                                     path.c_str());
  std::vector<std::wstring> keys;
  for (const wchar_t* p = buffer.data(); p < buffer.data() + n && *p; p += wcslen(p) + 1) keys.emplace_back(p);
  return keys;
}

struct Query {
  std::wstring section;
  std::wstring key;
};

struct OddFile {
  const char* what;
  std::string bytes;
  std::vector<Query> queries;
};

std::vector<OddFile> OddFiles() {
  const std::string longValue(3000, 'v');
  return {
      {"blanks and quotes",
       "[S]\r\n  a = 1 \r\nb=\" q \"\r\nc='s'\r\nd=\"x\r\ne=\"\"\r\nf=\r\n g\t=\tt\t\r\n",
       {{L"S", L"a"}, {L"S", L"b"}, {L"S", L"c"}, {L"S", L"d"}, {L"S", L"e"}, {L"S", L"f"}, {L"S", L"g"}, {L"S", L"h"}}},
      {"duplicate keys and sections",
       "[A]\r\nk=1\r\nK=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\nj=5\r\n",
       {{L"A", L"k"}, {L"a", L"K"}, {L"A", L"j"}, {L"B", L"k"}}},
      {"lines before any section", "k=0\r\nj=9\r\n[S]\r\nk=1\r\n", {{L"S", L"k"}, {L"S", L"j"}}},
      {"no final line end", "[S]\r\nk=1\r\nj=last", {{L"S", L"j"}}},
      {"bare LF and CR", "[S]\nk=lf\n[T]\rk=cr\r", {{L"S", L"k"}, {L"T", L"k"}}},
      {"blank lines, comments, lines without '='",
       "\r\n; top\r\n\r\n[S]\r\n\r\n; c=1\r\nnot a key\r\nk=1\r\n\r\n\r\n[ T ]\r\nk=2\r\n",
       {{L"S", L"k"}, {L"S", L"not a key"}, {L"T", L"k"}, {L"S", L"; c"}}},
      {"values longer than 2047", "[S]\r\nk=" + longValue + "\r\nq=\"" + longValue + "\"\r\n",
       {{L"S", L"k"}, {L"S", L"q"}}},
      {"letter case", "[InFoS]\r\nAUTO_DIR=D:\\x\\\r\nLang=0x1\r\n",
       {{L"INFOS", L"Auto_dir"}, {L"infos", L"lang"}}},
      {"ANSI characters", "[S]\r\nk=D:\\B\xE4r\\\r\n\xC4=1\r\n", {{L"S", L"k"}, {L"S", L"\u00C4"}}},
      {"UTF-16 little-endian", Utf16(L"[S]\r\nk=\u0416\u00E4\r\n\u0416=2\r\n"), {{L"S", L"k"}, {L"s", L"\u0416"}}},
      {"UTF-16 big-endian", Utf16(L"[S]\r\nk=\u0416\u00E4\r\n", true), {{L"S", L"k"}}},
      // Windows reads a UTF-8 mark as three ANSI characters and so loses the first section;
      // reading the file as UTF-8 keeps a hand-edited catalogue whole.
      {"UTF-8 with its mark", "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\n", {{L"S", L"k"}}},
  };
}

}  // namespace

TEST(ProfileCompat, OddFilesReadAsTheSystemReadsThem) {
  ScratchFolder folder;
  const std::wstring path = folder.File(L"odd.ini");
  SettingsFile ours(path, files);
  for (const OddFile& file : OddFiles()) {
    Put(path, file.bytes);
    for (const Query& q : file.queries) {
      std::wstring system = SystemRead(path, q.section, q.key);
      EXPECT_EQ(ours.ReadString(q.section, q.key, kDefault), system) << file.what << ": " << brv::WideToUtf8(q.key);
      EXPECT_EQ(ours.ValueExists(q.section, q.key), system != kDefault) << file.what << ": " << brv::WideToUtf8(q.key);
      EXPECT_EQ(ours.ReadSection(q.section), SystemKeys(path, q.section)) << file.what;
    }
  }
}

namespace {

struct Step {
  bool remove;
  std::wstring section, key, value;
};

struct WriteSequence {
  const char* what;
  std::string before;  // empty: no file yet
  std::vector<Step> steps;
};

void Apply(const std::vector<Step>& steps, const std::wstring& systemPath, const std::wstring& ourPath) {
  SettingsFile ours(ourPath, files);
  for (const Step& s : steps) {
    if (s.remove) {
      WritePrivateProfileStringW(s.section.c_str(), s.key.c_str(), nullptr, systemPath.c_str());
      ours.DeleteKey(s.section, s.key);
    } else {
      WritePrivateProfileStringW(s.section.c_str(), s.key.c_str(), s.value.c_str(), systemPath.c_str());
      ours.WriteString(s.section, s.key, s.value);
    }
  }
}

}  // namespace

TEST(ProfileCompat, WritesGiveTheSameBytes) {
  const WriteSequence sequences[] = {
      {"first start", "",
       {{false, L"INFOS", L"lang", L"0"},
        {false, L"INFOS", L"Auto_Time", L"10:48:05"},
        {false, L"INFOS", L"variable_check", L"0"},
        {false, L"INFOS", L"ProgramDir_check", L"1"},
        {false, L"INFOS", L"WorkingDirectory_Check", L"1"},
        {false, L"BCK", L"14_12_2025#10_48_05", L"D:\\Backups\\14_12_2025#10_48_05\\"}}},
      {"replace, append to a section, new section", "[A]\r\na=1\r\n[B]\r\nb=2\r\n",
       {{false, L"a", L"A", L"9"}, {false, L"A", L"n", L"new"}, {false, L"B", L"b", L"3"}, {false, L"C", L"c", L"4"}}},
      {"no final line end", "[A]\r\na=1", {{false, L"A", L"b", L"2"}}},
      {"no final line end, new section", "[A]\r\na=1", {{false, L"B", L"b", L"2"}}},
      {"duplicate keys", "[A]\r\nk=1\r\nk=2\r\n", {{false, L"A", L"K", L"9"}, {true, L"A", L"k", L""}}},
      {"lines before any section", "x=1\r\n[A]\r\n", {{false, L"A", L"x", L"2"}}},
      {"blanks around values", "", {{false, L"A", L"k", L"  v  "}, {false, L"A", L"j", L"\" q \""}}},
      {"empty values", "[A]\r\nk=1\r\n", {{false, L"A", L"k", L""}, {false, L"A", L"j", L""}}},
      {"deletes", "[BCK]\r\na=1\r\nb=2\r\nc=3\r\n",
       {{true, L"BCK", L"B", L""}, {true, L"BCK", L"x", L""}, {true, L"X", L"a", L""}, {true, L"bck", L"a", L""}}},
      {"ANSI characters", "[A]\r\nk=\xE4\r\n", {{false, L"A", L"\u00F6", L"\u00FC"}}},
      {"UTF-16 little-endian", Utf16(L"[A]\r\nk=\u0416\r\n"), {{false, L"A", L"j", L"\u0436"}, {false, L"A", L"k", L"1"}}},
      {"UTF-16 big-endian", Utf16(L"[A]\r\nk=1\r\n", true), {{false, L"A", L"k", L"\u0416"}, {false, L"B", L"x", L"y"}}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[A]\r\nk=\xC3\xA4\r\n", {{false, L"A", L"j", L"\u00F6"}}},
  };
  ScratchFolder folder;
  const std::wstring systemPath = folder.File(L"system.ini");
  const std::wstring ourPath = folder.File(L"ours.ini");
  for (const WriteSequence& seq : sequences) {
    DeleteFileW(systemPath.c_str());
    DeleteFileW(ourPath.c_str());
    if (!seq.before.empty()) {
      Put(systemPath, seq.before);
      Put(ourPath, seq.before);
    }
    Apply(seq.steps, systemPath, ourPath);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, systemPath.c_str());  // flush the system's cache
    EXPECT_EQ(Get(ourPath), Get(systemPath)) << seq.what;
  }
}

// Wine rewrites the whole file in its own layout (blank lines dropped, "k = v" joined); Windows
// and we change only the written line. So these compare what both files read as, not bytes.
TEST(ProfileCompat, WritesIntoHandMadeLayoutReadTheSame) {
  const std::string before =
      "; settings\r\n\r\n[INFOS]\r\n  lang = 0 \r\nAuto_dir = \"D:\\B\\\"\r\n\r\n\r\n[BCK]\n"
      "01_03_2026#09_05_03 = D:\\B\\01_03_2026#09_05_03\\\n14_12_2025#10_48_05=D:\\B\\14_12_2025#10_48_05\\";
  const std::vector<Step> steps = {
      {false, L"INFOS", L"LANG", L"1"},
      {false, L"INFOS", L"no_msg_check", L"1"},
      {true, L"BCK", L"01_03_2026#09_05_03", L""},
      {false, L"BCK", L"02_03_2026#09_05_03", L"D:\\B\\02_03_2026#09_05_03\\"},
  };
  const std::vector<Query> queries = {{L"INFOS", L"lang"},
                                      {L"INFOS", L"Auto_dir"},
                                      {L"INFOS", L"no_msg_check"},
                                      {L"BCK", L"01_03_2026#09_05_03"},
                                      {L"BCK", L"14_12_2025#10_48_05"},
                                      {L"BCK", L"02_03_2026#09_05_03"}};
  ScratchFolder folder;
  const std::wstring systemPath = folder.File(L"system.ini");
  const std::wstring ourPath = folder.File(L"ours.ini");
  Put(systemPath, before);
  Put(ourPath, before);
  Apply(steps, systemPath, ourPath);
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, systemPath.c_str());
  for (const Query& q : queries) {
    EXPECT_EQ(SystemRead(ourPath, q.section, q.key), SystemRead(systemPath, q.section, q.key))
        << brv::WideToUtf8(q.key);
  }
  for (const wchar_t* section : {L"INFOS", L"BCK"})
    EXPECT_EQ(SystemKeys(ourPath, section), SystemKeys(systemPath, section));
  EXPECT_EQ(Get(ourPath).substr(0, 20), "; settings\r\n\r\n[INFOS") << "untouched lines keep their bytes";
}

// Where the system's functions under Wine and the program's rules part ways.
TEST(ProfileCompat, DeparturesFromWine) {
  ScratchFolder folder;
  const std::wstring path = folder.File(L"s.ini");

  // A read-only file: Wine writes into it anyway; the program must report the refusal.
  Put(path, "[A]\r\nk=1\r\n");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  SettingsFile settings(path, files);
  EXPECT_THROW(settings.WriteString(L"A", L"k", L"2"), brv::SettingsWriteError);
  EXPECT_EQ(Get(path), "[A]\r\nk=1\r\n");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

  // Text outside the ANSI code page: the system stores a best-fit or '?' version, which names
  // another folder; the program switches the file to UTF-16, which the system reads back intact.
  const std::wstring folderName = L"D:\\\u0141\u00F3d\u017A \u0416\\";
  settings.WriteString(L"BCK", L"01_03_2026#09_05_03", folderName);
  EXPECT_EQ(SystemRead(path, L"BCK", L"01_03_2026#09_05_03"), folderName);
  EXPECT_EQ(SystemRead(path, L"A", L"k"), L"1");

  // Letter case beyond ASCII: Wine matches only A-Z without regard to case; Windows, and the
  // program, match any letter so.
  Put(path, "[S]\r\n\xC4rger=1\r\n");
  EXPECT_EQ(SystemRead(path, L"S", L"\u00E4rger"), kDefault);
  EXPECT_EQ(settings.ReadString(L"S", L"\u00E4rger", kDefault), L"1");

  // A key in a second section of the same name is invisible to reads; Wine's delete still
  // removes it there, the program deletes only what it can see.
  Put(path, "[A]\r\nk=1\r\n[a]\r\nj=2\r\n");
  EXPECT_EQ(SystemRead(path, L"A", L"j"), kDefault);
  settings.DeleteKey(L"A", L"j");
  EXPECT_EQ(Get(path), "[A]\r\nk=1\r\n[a]\r\nj=2\r\n");
}
