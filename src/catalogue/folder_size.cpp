/*
 * Adds up the bytes of a folder tree by listing one level at a time and descending into each
 * sub-folder the rules admit. Reading errors are not passed on: what cannot be read is missing or
 * counts as 0, so the total can be lower than the real size.
 */
#include "catalogue/folder_size.hpp"

#include <filesystem>

#include "common/codepage.hpp"
#include "common/path_rules.hpp"

namespace brv {

namespace fs = std::filesystem;

std::vector<FolderEntry> FileSystemFolderLister::List(const std::wstring& folder) {
  std::wstring path = folder;
#ifndef _WIN32
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/';  // the program's paths use Windows separators
#endif
  std::vector<FolderEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(fs::path(NativePath(path)), ec), end;
  // An error while advancing ends the loop, and the entries gathered so far are still returned.
  for (; !ec && it != end; it.increment(ec)) {
    FolderEntry entry;
#ifdef _WIN32
    entry.name = it->path().filename().wstring();
#else
    entry.name = Utf8ToWide(it->path().filename().string());
#endif
    std::error_code statError;
    // Looks at a link itself, so a link is listed with size 0 and not as a folder, and the
    // recursion cannot circle through it.
    fs::file_status status = it->symlink_status(statError);
    if (statError) continue;
    entry.isFolder = fs::is_directory(status);
    if (fs::is_regular_file(status)) {
      std::uintmax_t size = it->file_size(statError);
      entry.size = statError ? 0 : size;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::uint64_t GetFolderSize(FolderLister& lister, const std::wstring& folder, bool recursive) {
  const std::wstring base = CheckPfadEnd(folder);
  std::uint64_t total = 0;
  for (const FolderEntry& entry : lister.List(base)) {
    total += entry.size;
    if (entry.isFolder && recursive && !entry.name.empty() && entry.name.front() != L'.')
      total += GetFolderSize(lister, base + entry.name, true);
  }
  return total;
}

}  // namespace brv
