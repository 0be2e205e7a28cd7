/*
 * Checks reading and writing of settings files against exact file content in a scratch folder. The
 * read tests put raw bytes on disk and ask a SettingsFile for strings, numbers, flags, times and
 * key lists; the write tests run writes and deletes and mostly compare the resulting bytes.
 * Several tests change or remove the file behind a living SettingsFile, so they hold only if each
 * call works from what is on disk at that moment. Refused writes must raise SettingsWriteError and
 * leave everything as it was.
 */
#include "ini/settings_file.hpp"
#include "support/local_file_store.hpp"
#include "support/scratch_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/codepage.hpp"
#include "ini/ini_values.hpp"

namespace fs = std::filesystem;
using brv::SettingsFile;
using brv::SettingsWriteError;
using brv::test::LocalFiles;

using brv::test::Get;
using brv::test::Put;

namespace {

// Hides the shared class of the same name, so that a test can create its folder without passing a
// name.
struct ScratchFolder : brv::test::ScratchFolder {
  ScratchFolder() : brv::test::ScratchFolder("settings") {}
};


// Takes the path's narrow form as UTF-8, which matches the wide path that SettingsFile expects.
std::wstring Wide(const fs::path& p) { return brv::Utf8ToWide(p.string()); }



// Starts with the byte-order mark FF FE and then puts the low byte of each unit first: U+0416
// becomes 16 04. Going through WideToUtf16 keeps this right where wchar_t is wider than 16 bits.
std::string Utf16Le(const std::wstring& text) {
  std::string out = "\xFF\xFE";
  for (char16_t u : brv::WideToUtf16(text)) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// The high byte comes first here, so U+0416 becomes 04 16 after the mark FE FF.
std::string Utf16Be(const std::wstring& text) {
  std::string out = "\xFE\xFF";
  for (char16_t u : brv::WideToUtf16(text)) {
    out += static_cast<char>(u >> 8);
    out += static_cast<char>(u & 0xFF);
  }
  return out;
}

// No read case stores this text as a value, so getting it back proves that the key was not found.
const std::wstring kDefault = L"<default>";

// The file member holds raw bytes, because the encoding and the line ends are part of what a case
// tests.
struct ReadCase {
  const char* what;
  std::string file;
  std::wstring section;
  std::wstring key;
  std::wstring expected;
};

}  // namespace

TEST(SettingsFileRead, FindsValuesAsTheProfileFunctionsDo) {
  // Longer than the 2047 characters a read returns. In the quoted case the order of steps shows:
  // cutting before unquoting would lose the closing quote, and the result would begin with a quote
  // instead of being 2047 times x.
  const std::string longValue(3000, 'x');
  const ReadCase cases[] = {
      {"plain", "[INFOS]\r\nlang=1\r\n", L"INFOS", L"lang", L"1"},
      {"other letter case", "[infos]\r\nAUTO_DIR=D:\\B\\\r\n", L"INFOS", L"Auto_dir", L"D:\\B\\"},
      {"empty value is a value", "[INFOS]\r\nAuto_dir=\r\n", L"INFOS", L"Auto_dir", L""},
      {"blanks around key and value", "[INFOS]\r\n  key \t=  some value \t\r\n", L"INFOS", L"key", L"some value"},
      {"one pair of double quotes", "[S]\r\nk = \" a b \" \r\n", L"S", L"k", L" a b "},
      {"one pair of single quotes", "[S]\r\nk='x'\r\n", L"S", L"k", L"x"},
      {"only one pair is removed", "[S]\r\nk=\"\"x\"\"\r\n", L"S", L"k", L"\"x\""},
      {"unbalanced quote stays", "[S]\r\nk=\"x\r\n", L"S", L"k", L"\"x"},
      {"mixed quotes stay", "[S]\r\nk=\"x'\r\n", L"S", L"k", L"\"x'"},
      {"first of duplicate keys", "[S]\r\nk=1\r\nK=2\r\n", L"S", L"k", L"1"},
      {"only the first of duplicate sections", "[S]\r\na=1\r\n[s]\r\nb=2\r\n", L"S", L"b", kDefault},
      {"lines before any section belong to none", "k=0\r\n[S]\r\nk=1\r\n", L"S", L"k", L"1"},
      {"key of another section", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", L"B", L"k", kDefault},
      {"no final line end", "[S]\r\nk=last", L"S", L"k", L"last"},
      {"bare LF lines", "[S]\nk=lf\n", L"S", L"k", L"lf"},
      {"bare CR lines", "[S]\rk=cr\r", L"S", L"k", L"cr"},
      {"line without '=' is no key", "[S]\r\nk\r\n", L"S", L"k", kDefault},
      {"blanks in the section header", "[ S ]\r\nk=1\r\n", L"S", L"k", L"1"},
      {"text after the header's bracket", "[S] old\r\nk=1\r\n", L"S", L"k", L"1"},
      {"value holding '='", "[S]\r\nk=a=b\r\n", L"S", L"k", L"a=b"},
      {"ANSI byte", "[S]\r\nk=D:\\B\xE4r\\\r\n", L"S", L"k", L"D:\\B\u00E4r\\"},
      {"UTF-16 LE", Utf16Le(L"[S]\r\nk=\u0416\u00E4\r\n"), L"S", L"k", L"\u0416\u00E4"},
      {"UTF-16 BE", Utf16Be(L"[S]\r\nk=\u0416\u00E4\r\n"), L"S", L"k", L"\u0416\u00E4"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\n", L"S", L"k", L"\u00E4"},
      {"non-ASCII key in other case", "[S]\r\n\xC4rger=1\r\n", L"S", L"\u00E4RGER", L"1"},
      {"long value is cut", "[S]\r\nk=" + longValue + "\r\n", L"S", L"k", std::wstring(2047, L'x')},
      {"long quoted value is cut after unquoting", "[S]\r\nk=\"" + longValue + "\"\r\n", L"S", L"k",
       std::wstring(2047, L'x')},
      {"empty file", "", L"S", L"k", kDefault},
  };
  ScratchFolder folder;
  const fs::path file = folder.File("s.ini");
  // One object serves all cases while the file is replaced beneath it, so content remembered from
  // an earlier case would show up as a wrong answer.
  SettingsFile settings(Wide(file), LocalFiles());
  for (const ReadCase& c : cases) {
    Put(file, c.file);
    EXPECT_EQ(settings.ReadString(c.section, c.key, kDefault), c.expected) << c.what;
    // ValueExists must agree with ReadString about what is found. The key with an empty value
    // counts as existing, since its expected text is "" and not kDefault.
    EXPECT_EQ(settings.ValueExists(c.section, c.key), c.expected != kDefault) << c.what;
  }
}

TEST(SettingsFileRead, NumbersAndFlags) {
  struct Case {
    const char* value;
    // Decimal, 0x and $ forms are accepted, with a minus sign too. $FFFFFFFF is taken as a 32-bit
    // pattern and gives -1, while decimal 2147483648 is one past the largest int and falls back to
    // 7. Trailing text such as in "12abc" also gives the default, not 12.
    int asInteger;  // with default 7
    // Any number but 0 is true, including 2 and -5. Text that is no number gives the caller's
    // default, so "yes" is true in this column and false in the next; a single column could not
    // tell a default from a parsed flag.
    bool asFlagDefaultTrue;
    bool asFlagDefaultFalse;
  } const cases[] = {
      {"0", 0, false, false},     {"1", 1, true, true},       {"2", 2, true, true},
      {"-5", -5, true, true},     {"0x1", 1, true, true},     {"0X1f", 31, true, true},
      {"$10", 16, true, true},    {"$FFFFFFFF", -1, true, true}, {"-$10", -16, true, true},
      {"yes", 7, true, false},    {"", 7, true, false},       {"1.5", 7, true, false},
      {"12abc", 7, true, false},  {"0x", 7, true, false},     {"2147483647", 2147483647, true, true},
      {"2147483648", 7, true, false}, {"-2147483648", -2147483647 - 1, true, true}, {" 3 ", 3, true, true},
  };
  ScratchFolder folder;
  const fs::path file = folder.File("s.ini");
  SettingsFile settings(Wide(file), LocalFiles());
  for (const Case& c : cases) {
    Put(file, std::string("[INFOS]\r\nv=") + c.value + "\r\n");
    EXPECT_EQ(settings.ReadInteger(L"INFOS", L"v", 7), c.asInteger) << c.value;
    EXPECT_EQ(settings.ReadBool(L"INFOS", L"v", true), c.asFlagDefaultTrue) << c.value;
    EXPECT_EQ(settings.ReadBool(L"INFOS", L"v", false), c.asFlagDefaultFalse) << c.value;
  }
  // An absent key and an unreadable value lead to the same default.
  EXPECT_EQ(settings.ReadInteger(L"INFOS", L"absent", 7), 7);
  EXPECT_TRUE(settings.ReadBool(L"INFOS", L"absent", true));
}

TEST(SettingsFileRead, TimesOfDay) {
  struct Case {
    const char* value;
    bool valid;
    // Compared only when valid is true; the rejected texts leave it empty. Seconds may be missing,
    // so "9:05" is 9, 5, 0, but hours alone are rejected.
    brv::TimeOfDay time;
  } const cases[] = {
      {"10:48:05", true, {10, 48, 5}}, {"9:05", true, {9, 5, 0}},  {"23:59:59", true, {23, 59, 59}},
      {"24:00:00", false, {}},         {"10:60:00", false, {}},    {"10", false, {}},
      {"10:48:05:01", false, {}},      {"ten", false, {}},         {"10.48.05", false, {}},
      {"", false, {}},
  };
  ScratchFolder folder;
  const fs::path file = folder.File("s.ini");
  SettingsFile settings(Wide(file), LocalFiles());
  for (const Case& c : cases) {
    Put(file, std::string("[INFOS]\r\nAuto_Time=") + c.value + "\r\n");
    auto time = settings.ReadTime(L"INFOS", L"Auto_Time");
    // ASSERT rather than EXPECT, because the optional is dereferenced below and must hold a value
    // by then.
    ASSERT_EQ(time.has_value(), c.valid) << c.value;
    if (c.valid) {
      EXPECT_EQ(*time, c.time) << c.value;
    }
  }
  // The loop has just shown this text to be invalid with the default separator; naming '.' as the
  // separator makes it readable.
  Put(file, "[INFOS]\r\nAuto_Time=10.48.05\r\n");
  EXPECT_EQ(settings.ReadTime(L"INFOS", L"Auto_Time", L'.'), (brv::TimeOfDay{10, 48, 5}));
  // Writing uses colons and two digits for each part, whatever the file held before: 7, 3, 9
  // becomes 07:03:09.
  settings.WriteTime(L"INFOS", L"Auto_Time", {7, 3, 9});
  EXPECT_EQ(settings.ReadString(L"INFOS", L"Auto_Time", L""), L"07:03:09");
}

TEST(SettingsFileRead, SectionKeysInFileOrderOfAnyLength) {
  ScratchFolder folder;
  const fs::path file = folder.File("s.ini");
  std::string text = "[BCK]\r\n";
  std::vector<std::wstring> expected;
  for (int i = 0; i < 2000; ++i) {  // far beyond the 16 KiB buffer of a classic ReadSection
    std::string key(1, 'k');
    // 7919 shares no factor with 2000, so the remainders run through 0 to 1999 once each in
    // scrambled order: 0, 1919, 1838 and so on. The keys are therefore distinct, and a sorted
    // result would not pass for file order.
    key += std::to_string((i * 7919) % 2000);
    key += std::string(20, '_');
    text += key + "=v\r\n";
    expected.push_back(brv::Utf8ToWide(key));
    // Placed after the eleventh key, these lines must add nothing to the list. The comment
    // contains an '=', so only its leading semicolon keeps it out.
    if (i == 10) text += "; a comment=1\r\nno key here\r\n\r\n";
  }
  // The later [bck] repeats the first section's name in another case. As with single values, only
  // the first section counts, so "hidden" must not be listed.
  text += "[other]\r\nz=1\r\n[bck]\r\nhidden=1\r\n";
  Put(file, text);
  SettingsFile settings(Wide(file), LocalFiles());
  EXPECT_EQ(settings.ReadSection(L"bck"), expected);
  EXPECT_TRUE(settings.ReadSection(L"absent").empty());
}

TEST(SettingsFileRead, MissingFileGivesDefaultsAndIsNotCreated) {
  ScratchFolder folder;
  const fs::path file = folder.File("brv_settings.dat");
  SettingsFile settings(Wide(file), LocalFiles());
  EXPECT_EQ(settings.ReadString(L"INFOS", L"Auto_dir", L"Bitte Verzeichnis w\u00E4hlen"), L"Bitte Verzeichnis w\u00E4hlen");
  EXPECT_EQ(settings.ReadInteger(L"INFOS", L"lang", 0), 0);
  EXPECT_TRUE(settings.ReadBool(L"INFOS", L"ProgramDir_check", true));
  EXPECT_FALSE(settings.ValueExists(L"INFOS", L"lang"));
  EXPECT_TRUE(settings.ReadSection(L"BCK").empty());
  // Looked at last, after each kind of read above has had its chance to create the file.
  EXPECT_FALSE(fs::exists(file));
}

TEST(SettingsFileRead, EveryReadSeesHandEdits) {
  ScratchFolder folder;
  const fs::path file = folder.File("s.ini");
  SettingsFile settings(Wide(file), LocalFiles());
  settings.WriteInteger(L"INFOS", L"lang", 0);
  // Overwrites the file behind the object that has just written 0; an answer of 0 would mean it
  // trusted its own copy.
  Put(file, "[INFOS]\r\nlang=1\r\n");
  EXPECT_EQ(settings.ReadInteger(L"INFOS", L"lang", 0), 1);
}

namespace {

// The value is ignored when kind is remove.
struct WriteStep {
  enum Kind { write, remove } kind;
  std::wstring section, key, value;
};

// The steps run in order on one SettingsFile, and after is the complete file in bytes.
struct WriteCase {
  const char* what;
  std::string before;  // "" for a missing file
  std::vector<WriteStep> steps;
  std::string after;
};

}  // namespace

TEST(SettingsFileWrite, ChangesOnlyWhatItMust) {
  using W = WriteStep;
  // A replaced line is rewritten as key=value with the spelling the file already had: writing LANG
  // over "  lang = 0 " gives "lang=1" and keeps the bare LF. Added lines end in CRLF even after LF
  // lines, and a missing final line end is supplied first. With duplicates, k=9 replaces the first
  // k, while the new j goes to the end of the first [A], after k=2.
  const WriteCase cases[] = {
      {"first write creates the file", "", {{W::write, L"INFOS", L"lang", L"0"}}, "[INFOS]\r\nlang=0\r\n"},
      {"first start's keys in order", "",
       {{W::write, L"INFOS", L"lang", L"0"},
        {W::write, L"INFOS", L"Auto_Time", L"10:48:05"},
        {W::write, L"INFOS", L"variable_check", L"0"},
        {W::write, L"INFOS", L"ProgramDir_check", L"1"},
        {W::write, L"INFOS", L"WorkingDirectory_Check", L"1"}},
       "[INFOS]\r\nlang=0\r\nAuto_Time=10:48:05\r\nvariable_check=0\r\nProgramDir_check=1\r\n"
       "WorkingDirectory_Check=1\r\n"},
      {"replaced where it stands, other lines untouched", "; mine\n[INFOS]\n  lang = 0 \nx = 1\n",
       {{W::write, L"infos", L"LANG", L"1"}}, "; mine\n[INFOS]\nlang=1\nx = 1\n"},
      {"new key at the end of its section, before blank lines", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n",
       {{W::write, L"A", L"n", L"new"}}, "[A]\r\na=1\r\nn=new\r\n\r\n[B]\r\nb=2\r\n"},
      {"new key in an empty section", "[A]\r\n[B]\r\n", {{W::write, L"A", L"n", L"1"}}, "[A]\r\nn=1\r\n[B]\r\n"},
      {"new section at the end of the file", "[A]\r\na=1\r\n", {{W::write, L"BCK", L"14_12_2025#10_48_05",
                                                                 L"D:\\Backups\\14_12_2025#10_48_05\\"}},
       "[A]\r\na=1\r\n[BCK]\r\n14_12_2025#10_48_05=D:\\Backups\\14_12_2025#10_48_05\\\r\n"},
      {"no final line end, new key", "[A]\r\na=1", {{W::write, L"A", L"b", L"2"}}, "[A]\r\na=1\r\nb=2\r\n"},
      {"no final line end, new section", "[A]\r\na=1", {{W::write, L"B", L"b", L"2"}},
       "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
      {"first of duplicate sections and keys", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n",
       {{W::write, L"A", L"K", L"9"}, {W::write, L"A", L"j", L"8"}},
       "[A]\r\nk=9\r\nk=2\r\nj=8\r\n[a]\r\nk=3\r\n"},
      {"lines before any section stay", "x=1\r\n[A]\r\n", {{W::write, L"A", L"x", L"2"}},
       "x=1\r\n[A]\r\nx=2\r\n"},
      {"blanks around a written value are dropped", "", {{W::write, L"A", L"k", L"  v  "}}, "[A]\r\nk=v\r\n"},
      {"delete removes the line", "[BCK]\r\na=1\r\nb=2\r\nc=3\r\n", {{W::remove, L"bck", L"B", L""}},
       "[BCK]\r\na=1\r\nc=3\r\n"},
      {"delete of the first duplicate", "[A]\r\nk=1\r\nk=2\r\n", {{W::remove, L"A", L"k", L""}}, "[A]\r\nk=2\r\n"},
      {"delete of an absent key", "[A]\r\nk=1\r\n", {{W::remove, L"A", L"x", L""}}, "[A]\r\nk=1\r\n"},
      {"UTF-16 stays UTF-16", Utf16Le(L"[A]\r\nk=\u0416\r\n"), {{W::write, L"A", L"j", L"\u00E4"}},
       Utf16Le(L"[A]\r\nk=\u0416\r\nj=\u00E4\r\n")},
      {"UTF-16 big-endian stays so", Utf16Be(L"[A]\r\nk=1\r\n"), {{W::write, L"A", L"k", L"2"}},
       Utf16Be(L"[A]\r\nk=2\r\n")},
      {"UTF-8 with its mark stays so", "\xEF\xBB\xBF[A]\r\nk=\xC3\xA4\r\n", {{W::write, L"A", L"j", L"\u00F6"}},
       "\xEF\xBB\xBF[A]\r\nk=\xC3\xA4\r\nj=\xC3\xB6\r\n"},
      {"ANSI text stays ANSI", "[A]\r\nk=\xE4\r\n", {{W::write, L"A", L"j", L"\u00F6"}},
       "[A]\r\nk=\xE4\r\nj=\xF6\r\n"},
      // A folder name outside the ANSI code page would be stored as another folder's name.
      {"text beyond ANSI turns the file into UTF-16", "[A]\r\nk=\xE4\n",
       {{W::write, L"BCK", L"s", L"D:\\\u0411\u044d\u043a\u0430\u043f\\s\\"}},
       Utf16Le(L"[A]\r\nk=\u00E4\n[BCK]\r\ns=D:\\\u0411\u044d\u043a\u0430\u043f\\s\\\r\n")},
  };
  ScratchFolder folder;
  const fs::path file = folder.File("s.ini");
  for (const WriteCase& c : cases) {
    // Clears the previous case's result, so that an empty before really means a missing file.
    fs::remove(file);
    if (!c.before.empty()) Put(file, c.before);
    SettingsFile settings(Wide(file), LocalFiles());
    for (const WriteStep& step : c.steps) {
      if (step.kind == WriteStep::write)
        settings.WriteString(step.section, step.key, step.value);
      else
        settings.DeleteKey(step.section, step.key);
    }
    EXPECT_EQ(Get(file), c.after) << c.what;
  }
  // Counted after all cases have run: s.ini itself is the one entry allowed.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
      << "no temporary file is left beside the settings file";
}

TEST(SettingsFileWrite, ValuesReadBackInTheirForms) {
  ScratchFolder folder;
  SettingsFile settings(Wide(folder.File("s.ini")), LocalFiles());
  settings.WriteInteger(L"INFOS", L"n", -42);
  settings.WriteBool(L"INFOS", L"t", true);
  settings.WriteBool(L"INFOS", L"f", false);
  settings.WriteString(L"INFOS", L"p", L"C:\\Program Files\\The Bat!\\");
  // These Cyrillic letters do not fit the ANSI text written so far, so this write changes the
  // file's encoding. The reads below also check that the four earlier values survive that.
  settings.WriteString(L"INFOS", L"u", L"D:\\\u0416\u0443\u0440\u043d\u0430\u043b\\");
  EXPECT_EQ(settings.ReadString(L"INFOS", L"n", L""), L"-42");
  EXPECT_EQ(settings.ReadString(L"INFOS", L"t", L""), L"1");
  EXPECT_EQ(settings.ReadString(L"INFOS", L"f", L""), L"0");
  EXPECT_EQ(settings.ReadString(L"INFOS", L"p", L""), L"C:\\Program Files\\The Bat!\\");
  EXPECT_EQ(settings.ReadString(L"INFOS", L"u", L""), L"D:\\\u0416\u0443\u0440\u043d\u0430\u043b\\");
  EXPECT_EQ(settings.ReadSection(L"INFOS"), (std::vector<std::wstring>{L"n", L"t", L"f", L"p", L"u"}));
}

TEST(SettingsFileWrite, DeletedFileComesBackWithOnlyTheKeyWritten) {
  ScratchFolder folder;
  const fs::path file = folder.File("brv_settings.dat");
  SettingsFile settings(Wide(file), LocalFiles());
  settings.WriteInteger(L"INFOS", L"lang", 1);
  settings.WriteBool(L"INFOS", L"no_msg_check", true);
  fs::remove(file);
  // The same object has written lang before. If it kept the old content in memory, lang=1 would
  // come back together with this key.
  settings.WriteBool(L"INFOS", L"no_msg_check", true);
  EXPECT_EQ(Get(file), "[INFOS]\r\nno_msg_check=1\r\n");
}

TEST(SettingsFileWrite, RefusedWritesRaiseAndKeepTheFile) {
  ScratchFolder folder;
  const std::string before = "[BCK]\r\n14_12_2025#10_48_05=D:\\B\\14_12_2025#10_48_05\\\r\n";

  const fs::path readOnly = folder.File("read_only.dat");
  Put(readOnly, before);
  // Removes write permission for owner, group and others, while reading stays possible for the
  // comparison at the end.
  fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // A folder standing where the file should be: it exists but cannot be read as a file.
  const fs::path unreadable = folder.File("is_a_folder.dat");
  fs::create_directory(unreadable);
  // Here the parent folder is missing, so the write can neither find nor create the file.
  const fs::path noFolder = folder.File("missing") / "s.dat";

  for (const fs::path& target : {readOnly, unreadable, noFolder}) {
    SettingsFile settings(Wide(target), LocalFiles());
    // A plain EXPECT_THROW would not give access to the exception, whose message, path and reason
    // are checked here. The message must name the file, so that a user can tell which one was
    // refused.
    try {
      settings.WriteString(L"BCK", L"01_03_2026#09_05_03", L"D:\\B\\01_03_2026#09_05_03\\");
      ADD_FAILURE() << "write into " << target << " was not refused";
    } catch (const SettingsWriteError& e) {
      EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
      EXPECT_EQ(e.path(), Wide(target));
      EXPECT_FALSE(e.reason().empty());
    }
    // Deletes are tried only on the two targets that exist. The read-only file does hold this key,
    // so removing it would need a real write.
    if (target != noFolder) {
      EXPECT_THROW(settings.DeleteKey(L"BCK", L"14_12_2025#10_48_05"), SettingsWriteError) << target;
    }
  }
  EXPECT_EQ(Get(readOnly), before);
  EXPECT_TRUE(fs::is_directory(unreadable));
  // A refused write must not create the missing parent folder as a side effect.
  EXPECT_FALSE(fs::exists(noFolder.parent_path()));
}
