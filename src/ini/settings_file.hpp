#pragma once
// The settings file and every backup set's description file: an INI file with the rules of
// the Windows profile functions, read anew at every read and written through at every write.
#include <optional>
#include <string>
#include <vector>

#include "ini/file_store.hpp"
#include "ini/ini_values.hpp"
#include "ini/settings_error.hpp"

namespace brv {

class IniDocument;

class SettingsFile {
 public:
  // The profile functions return at most this many characters of a value.
  static constexpr size_t kMaxValueLength = 2047;

  // Names the file in `files`, which must outlive this object; nothing is read or created
  // until the first read or write.
  SettingsFile(std::wstring path, FileStore& files);

  const std::wstring& path() const { return path_; }
  FileStore& files() const { return *files_; }

  // Reads give the default when the file, the section or the key is missing.
  std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue) const;
  int ReadInteger(const std::wstring& section, const std::wstring& key, int defaultValue) const;
  bool ReadBool(const std::wstring& section, const std::wstring& key, bool defaultValue) const;
  // nullopt when the key is missing or holds no time of day.
  std::optional<TimeOfDay> ReadTime(const std::wstring& section, const std::wstring& key,
                                    wchar_t separator = L':') const;
  bool ValueExists(const std::wstring& section, const std::wstring& key) const;
  std::vector<std::wstring> ReadSection(const std::wstring& section) const;

  // Writes reach the file before they return; a refused write throws SettingsWriteError.
  void WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  void WriteInteger(const std::wstring& section, const std::wstring& key, int value);
  void WriteBool(const std::wstring& section, const std::wstring& key, bool value);
  void WriteTime(const std::wstring& section, const std::wstring& key, const TimeOfDay& time,
                 wchar_t separator = L':');
  void DeleteKey(const std::wstring& section, const std::wstring& key);

 private:
  std::optional<std::wstring> StoredValue(const std::wstring& section, const std::wstring& key) const;
  IniDocument LoadForReading() const;
  IniDocument LoadForWriting() const;
  void Store(const IniDocument& document);

  std::wstring path_;
  FileStore* files_;
};

}  // namespace brv
