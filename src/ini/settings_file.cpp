/*
 * Gives typed access to one INI file and keeps no parsed copy between calls. A read parses the
 * file again; a write loads it, changes the document in memory and hands the whole text back to
 * the FileStore. The typed readers go through StoredValue and the typed writers through
 * WriteString, so the length limit and the error handling sit in one place each. A failed load
 * counts as an empty document for reads but throws for writes.
 */
#include "ini/settings_file.hpp"

#include "ini/ini_text.hpp"

namespace brv {

SettingsFile::SettingsFile(std::wstring path, FileStore& files) : path_(std::move(path)), files_(&files) {}

// A file that cannot be read right now gives the defaults, as the profile functions do.
IniDocument SettingsFile::LoadForReading() const {
  FileReadResult file = files_->Read(path_);
  return IniDocument::Parse(file.status == FileReadResult::Status::ok ? file.bytes : std::string());
}

// A write rebuilds the whole file from what is there, so a file that exists but cannot be read
// (locked, no permission) must stop the write: it would otherwise be replaced by one key.
IniDocument SettingsFile::LoadForWriting() const {
  FileReadResult file = files_->Read(path_);
  if (file.status == FileReadResult::Status::failed) throw SettingsWriteError(path_, file.reason);
  // Only the failed status stops a write; with any other status the returned bytes are parsed as
  // they are.
  return IniDocument::Parse(file.bytes);
}

void SettingsFile::Store(const IniDocument& document) {
  // Replace hands back a reason when it refuses; nullopt means the text was stored.
  if (auto reason = files_->Replace(path_, document.Serialize())) throw SettingsWriteError(path_, *reason);
}

std::optional<std::wstring> SettingsFile::StoredValue(const std::wstring& section, const std::wstring& key) const {
  auto value = LoadForReading().Value(section, key);
  // The cut comes before any conversion, so for a value of 3000 characters the integer and time
  // readers also see just the first 2047.
  if (value && value->size() > kMaxValueLength) value->resize(kMaxValueLength);
  return value;
}

std::wstring SettingsFile::ReadString(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& defaultValue) const {
  return StoredValue(section, key).value_or(defaultValue);
}

int SettingsFile::ReadInteger(const std::wstring& section, const std::wstring& key, int defaultValue) const {
  auto value = StoredValue(section, key);
  if (!value) return defaultValue;
  // Text that yields no number gives the default too, just like a missing key.
  return ParseIniInteger(*value).value_or(defaultValue);
}

bool SettingsFile::ReadBool(const std::wstring& section, const std::wstring& key, bool defaultValue) const {
  // The default travels as 1 or 0 and comes back through the same test; any nonzero number, such
  // as 2, reads as true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::optional<TimeOfDay> SettingsFile::ReadTime(const std::wstring& section, const std::wstring& key,
                                                wchar_t separator) const {
  auto value = StoredValue(section, key);
  if (!value) return std::nullopt;
  return ParseTimeOfDay(*value, separator);
}

bool SettingsFile::ValueExists(const std::wstring& section, const std::wstring& key) const {
  // Asks the document directly, as the length limit does not matter here; an unreadable file gives
  // false.
  return LoadForReading().Value(section, key).has_value();
}

std::vector<std::wstring> SettingsFile::ReadSection(const std::wstring& section) const {
  return LoadForReading().Keys(section);
}

void SettingsFile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  IniDocument document = LoadForWriting();
  // When Set returns false the file is not rewritten, though an unreadable file has already thrown
  // during the load.
  if (document.Set(section, key, value)) Store(document);
}

void SettingsFile::WriteInteger(const std::wstring& section, const std::wstring& key, int value) {
  WriteString(section, key, std::to_wstring(value));
}

void SettingsFile::WriteBool(const std::wstring& section, const std::wstring& key, bool value) {
  WriteString(section, key, value ? L"1" : L"0");
}

void SettingsFile::WriteTime(const std::wstring& section, const std::wstring& key, const TimeOfDay& time,
                             wchar_t separator) {
  WriteString(section, key, FormatTimeOfDay(time, separator));
}

void SettingsFile::DeleteKey(const std::wstring& section, const std::wstring& key) {
  IniDocument document = LoadForWriting();
  // As in WriteString, the file is rewritten only if the document reports a change.
  if (document.Remove(section, key)) Store(document);
}

}  // namespace brv
