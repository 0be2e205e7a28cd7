/*
 * Keeps the marks as keys of one settings section, where a missing key and a value of 0 both mean
 * unmarked. Reading takes the whole section at once, while changes go key by key through the
 * settings object.
 */
#include "catalogue/keep_marks.hpp"

#include <exception>

#include "ini/ini_text.hpp"
#include "ini/ini_values.hpp"
#include "ini/settings_file.hpp"

namespace brv::catalogue {

std::set<std::wstring> ReadKeepMarks(const SettingsFile& settings) {
  const FileReadResult file = settings.files().Read(settings.path());
  // An unreadable file is parsed as empty text and so gives no marks.
  const IniDocument document =
      IniDocument::Parse(file.status == FileReadResult::Status::ok ? file.bytes : std::string());
  std::set<std::wstring> marks;
  // Read as the settings file reads a flag: a number other than 0.
  for (const auto& [name, value] : document.Entries(kKeepSection))
    if (ParseIniInteger(value).value_or(0) != 0) marks.insert(name);
  return marks;
}

bool ToggleKeepMark(SettingsFile& settings, const std::wstring& setName) {
  if (settings.ReadBool(kKeepSection, setName, false)) {
    settings.DeleteKey(kKeepSection, setName);
    return false;
  }
  settings.WriteString(kKeepSection, setName, L"1");
  return true;
}

void RemoveKeepMark(SettingsFile& settings, const std::wstring& setName) {
  // The set is already gone when its mark is removed, so a failure here must not reach the caller.
  try {
    if (settings.ValueExists(kKeepSection, setName)) settings.DeleteKey(kKeepSection, setName);
  } catch (const std::exception&) {
  }
}

}  // namespace brv::catalogue
