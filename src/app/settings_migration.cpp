#include "app/settings_migration.hpp"

#include "common/codepage.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brv {

#ifdef _WIN32

bool MigrateSettingsFile(const std::wstring& oldFolder, const std::wstring& appDir) {
  const std::wstring from = oldFolder + kSettingsFileName;
  const std::wstring to = appDir + kSettingsFileName;
  if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists, as it must.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

#else

namespace {

// Copies across file systems without ever replacing the target (O_EXCL).
bool CopyExclusive(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY);
  if (in < 0) return false;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) {
    close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || write(out, buffer, static_cast<size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  ok = fsync(out) == 0 && ok;
  close(in);
  ok = close(out) == 0 && ok;
  if (!ok) unlink(to.c_str());
  return ok;
}

}  // namespace

bool MigrateSettingsFile(const std::wstring& oldFolder, const std::wstring& appDir) {
  const std::string from = NativePath(oldFolder + kSettingsFileName);
  const std::string to = NativePath(appDir + kSettingsFileName);
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return false;
  // link() fails when the target exists, so an existing file is never replaced.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());  // should this fail, both names hold the same file: nothing is lost
    return true;
  }
  if (errno != EXDEV) return false;
  return CopyExclusive(from, to) && unlink(from.c_str()) == 0;
}

#endif

}  // namespace brv
