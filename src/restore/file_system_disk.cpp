#include "restore/file_system_disk.hpp"

#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#endif

#include "ini/settings_file.hpp"
#include "restore/restore_plan.hpp"
#include "common/codepage.hpp"

namespace brv::catalogue {

namespace fs = std::filesystem;

namespace {

fs::path Native(const std::wstring& path) { return fs::path(NativePath(SystemPath(path))); }

}  // namespace

std::vector<FolderEntry> FileSystemDisk::List(const std::wstring& folder) {
  FileSystemFolderLister lister;
  return lister.List(folder);
}

bool FileSystemDisk::FolderExists(const std::wstring& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(Native(folder), ec);
}

bool FileSystemDisk::FileExists(const std::wstring& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(Native(path), ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

std::optional<std::wstring> FileSystemDisk::DescriptionValue(const std::wstring& descriptionFile,
                                                             const std::wstring& key) {
  const std::wstring value = SettingsFile(SystemPath(descriptionFile), files_).ReadString(kInfoSection, key, kMissingValue);
  if (value == kMissingValue) return std::nullopt;
  return value;
}

void FileSystemDisk::DeleteFolder(const std::wstring& folder) {
  std::error_code ignored;  // not reported, as the shell's deletion elsewhere
  fs::remove_all(Native(folder), ignored);
}

std::optional<VolumeSpace> FileSystemDisk::SpaceFor(const std::wstring& folder) {
  std::wstring existing = WithoutTrailingBackslash(folder);
  while (!existing.empty() && !FolderExists(existing)) existing = ParentFolder(existing);
  if (existing.empty()) return std::nullopt;
  std::error_code ec;
  const fs::space_info space = fs::space(Native(existing), ec);
  if (ec) return std::nullopt;
  return VolumeSpace{VolumeOf(existing), space.available};
}

std::wstring FileSystemDisk::VolumeOf(const std::wstring& existingPath) {
#ifdef _WIN32
  return Native(existingPath).root_name().wstring();
#else
  struct stat info {};
  if (::stat(Native(existingPath).c_str(), &info) != 0) return existingPath;
  return std::to_wstring(static_cast<unsigned long long>(info.st_dev));
#endif
}

bool FileSystemDisk::CreateFreshFolder(const std::wstring& folder) {
  std::error_code ec;
#ifdef _WIN32
  return fs::create_directory(Native(folder), ec) && !ec;
#else
  // Open to the owner alone until the content is moved out.
  return ::mkdir(Native(folder).c_str(), 0700) == 0;
#endif
}

bool FileSystemDisk::TakeAccessOfPlace(const std::wstring& path, const std::wstring& like) {
#ifdef _WIN32
  (void)path;
  (void)like;
  return true;
#else
  // The folders unpacked below keep their own modes; only the private top is opened again.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(Native(path), ec)) || !fs::is_directory(Native(path), ec)) return true;
  struct stat replaced {};
  const mode_t mode = !like.empty() && ::stat(Native(like).c_str(), &replaced) == 0 ? replaced.st_mode & 07777 : 0755;
  return ::chmod(Native(path).c_str(), mode) == 0;
#endif
}

bool FileSystemDisk::IsLink(const std::wstring& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(Native(path), ec));
}

bool FileSystemDisk::EnsureFolder(const std::wstring& folder) {
  std::error_code ec;
  fs::create_directories(Native(folder), ec);
  return FolderExists(folder);
}

bool FileSystemDisk::Rename(const std::wstring& from, const std::wstring& to) {
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, Native(from).c_str(), AT_FDCWD, Native(to).c_str(), RENAME_NOREPLACE) == 0;
#else
  std::error_code ec;
  if (fs::exists(fs::symlink_status(Native(to), ec))) return false;
  fs::rename(Native(from), Native(to), ec);
  return !ec;
#endif
}

bool FileSystemDisk::MoveToRecycleBin(const std::wstring&) { return false; }

bool FileSystemDisk::RemoveEmptyFolder(const std::wstring& folder) {
  std::error_code ec;
  return fs::remove(Native(folder), ec) && !ec;
}

FileReadResult FileSystemDisk::ReadFile(const std::wstring& path) { return files_.Read(SystemPath(path)); }

bool FileSystemDisk::WriteFileInFreshFolder(const std::wstring& path, const std::string& bytes) {
  return !files_.Replace(SystemPath(path), bytes);
}

}  // namespace brv::catalogue
