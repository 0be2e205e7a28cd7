// The Windows file system under the walk: long paths, links, attributes and listings that fail.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "test_support.hpp"

namespace brv::zip::test {
namespace {

// A tree whose file path is longer than 300 characters, below `root`.
std::wstring DeepFolder(const std::wstring& root) {
  // The length is tested before each append, so the result has at least 300 characters: a root of
  // 40 gets ten folders of 26 characters each and ends at exactly 300. A root that is already that
  // long comes back unchanged. Numbering starts at 0, and the clean-up in the long path test
  // relies on that first name.
  std::wstring folder = root;
  for (int i = 0; folder.size() < 300; ++i) folder += L"\\long folder name number " + std::to_wstring(i);
  return folder;
}

// False means that the folders, the file or the complete write failed; a short write counts as a
// failure too.
bool MakeDeepFile(const std::wstring& folder, const std::string& content) {
  if (!PlatformFileSystem().CreateFolders(folder)) return false;
  auto file = PlatformFileSystem().Create(folder + L"\\deep file.txt", FileShare::None);
  return file && file->Write(content.data(), content.size()) == content.size();
}

// A file that does not open yields a marker text, so the caller's comparison fails with something
// readable. The buffer starts as zeros, so a short read shows up as a difference as well.
std::string ReadLong(const std::wstring& path) {
  auto file = PlatformFileSystem().Open(path, FileAccess::Read, FileShare::ReadWrite);
  if (!file) return "<missing>";
  std::string data(static_cast<size_t>(file->Size()), '\0');
  file->Read(data.data(), data.size());
  return data;
}

// Sorting lets a test compare with an exact list, whatever order the archive holds its entries in.
std::vector<std::wstring> SortedNames(const fs::path& archive) {
  auto names = ListNames(archive);
  std::sort(names.begin(), names.end());
  return names;
}

// A junction at `link` to `target` as Windows makes one; where the system has no reparse
// points (Wine), a host symbolic link, which Wine lists the way Windows lists a junction.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target) {
  // A junction is an existing empty folder that is then given reparse data, so the folder comes
  // first.
  if (::CreateDirectoryW(link.c_str(), nullptr)) {
    // Backup semantics are what lets CreateFile open a folder at all; the reparse flag opens the
    // folder itself and not what it might point to.
    HANDLE h = ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // The name that the system follows has to be in the native form, with this prefix; the plain
    // target is stored beside it for display.
    const std::wstring substitute = L"\\??\\" + target;
    // Eight bytes of tag, length and reserved word, eight more for the offsets and lengths of two
    // names, then both names with a terminator each. For the target C:\t that is 16 + (8 + 4 + 2)
    // * 2 = 44 bytes.
    std::vector<BYTE> buffer(16 + (substitute.size() + target.size() + 2) * sizeof(wchar_t));
    auto* header = reinterpret_cast<DWORD*>(buffer.data());
    header[0] = IO_REPARSE_TAG_MOUNT_POINT;
    auto* words = reinterpret_cast<WORD*>(buffer.data() + 4);
    // The data length leaves out the first eight bytes, so 44 gives 36.
    words[0] = static_cast<WORD>(buffer.size() - 8);
    words[2] = 0;
    // Lengths are in bytes and without the terminator, but the second name's offset has to step
    // over it: for C:\t the length is 16, the next offset 18 and the last length 8.
    words[3] = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    words[4] = static_cast<WORD>(words[3] + sizeof(wchar_t));
    words[5] = static_cast<WORD>(target.size() * sizeof(wchar_t));
    auto* path = reinterpret_cast<wchar_t*>(buffer.data() + 16);
    std::copy(substitute.begin(), substitute.end(), path);
    // The skipped character stays zero from the vector's initialisation and terminates the first
    // name.
    std::copy(target.begin(), target.end(), path + substitute.size() + 1);
    DWORD returned = 0;
    const bool made = h != INVALID_HANDLE_VALUE &&
                      ::DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        nullptr, 0, &returned, nullptr);
    // The handle was opened without sharing, so it must be closed before the folder can be removed
    // or used as a link. After a failure the folder has to go, because ln would otherwise put its
    // link inside it.
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    if (made) return true;
    ::RemoveDirectoryW(link.c_str());
  }
  // Wine runs host programs and tells the host path of a Windows one.
  using UnixName = char* (*)(const wchar_t*);
  auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  // Windows itself does not export this function, so there a junction that could not be made ends
  // here as a failure.
  if (!unixName) return false;
  auto host = [&](const std::wstring& p) {
    char* name = unixName(p.c_str());
    std::wstring out = name ? std::wstring(name, name + std::strlen(name)) : std::wstring();
    // Wine allocates the returned name on the process heap, and the caller has to free it there.
    if (name) ::HeapFree(::GetProcessHeap(), 0, name);
    return out;
  };
  if (host(link).empty() || host(target).empty()) return false;
  // The quotes keep names with spaces, such as "back to src", together as one argument.
  std::wstring command = L"/bin/ln -s \"" + host(target) + L"\" \"" + host(link) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // CreateProcessW may write to its command line, hence the modifiable string.
  if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  ::CloseHandle(info.hProcess);
  if (info.hThread) ::CloseHandle(info.hThread);
  // Wine does not wait for a host program through its handle; the link itself tells.
  for (int i = 0; i < 200; ++i) {
    // Up to 200 looks with 50 ms between them, so about ten seconds before the link counts as not
    // made.
    if (::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    ::Sleep(50);
  }
  return false;
}

// Removes a tree of any depth; links inside are removed, not entered.
void RemoveTree(const std::wstring& folder) {
  // The extended form lifts the ordinary length limit. The recursion passes paths that already
  // have it, and ExtendedLengthPath leaves those as they are.
  const std::wstring extended = ExtendedLengthPath(folder);
  WIN32_FIND_DATAW fd;
  HANDLE find = ::FindFirstFileW((extended + L"\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      // In a do-while loop, continue still evaluates the condition, so the search moves on.
      // Entering these two names would recurse without end or climb out of the tree.
      if (name == L"." || name == L"..") continue;
      const std::wstring full = extended + L"\\" + name;
      // Only a real folder is entered. A folder with the reparse bit falls to the next branch,
      // where RemoveDirectory takes the link away and leaves its target alone.
      if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveTree(full);
      } else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::RemoveDirectoryW(full.c_str());
      } else {
        ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(full.c_str());
      }
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(extended.c_str());
}

// A junction goes with RemoveDirectory; a host link under Wine is a file to the host.
void RemoveLink(const std::wstring& link) {
  if (!::RemoveDirectoryW(link.c_str())) ::DeleteFileW(link.c_str());
}

TEST(ZipWindowsWalk, APathOver300CharactersIsPackedAndExtracted) {
  ScratchDir dir;
  const std::wstring deep = DeepFolder(W(dir.path() / "src"));
  ASSERT_GT(deep.size() + 15, 300u);
  ASSERT_TRUE(MakeDeepFile(deep, "deep content"));
  WriteFile(dir / "src/top.txt", "top");
  ASSERT_TRUE(AddTree(dir / "l.zip", dir / "src").empty());
  EXPECT_TRUE(TestArchive(dir / "l.zip").empty());
  const auto names = ListNames(dir / "l.zip");
  const std::wstring stored = [&] {
    // Entries are stored relative to the base folder and with forward slashes, so the source
    // folder and the separator after it are cut off.
    std::wstring s = deep.substr(W(dir.path() / "src").size() + 1) + L"/deep file.txt";
    std::replace(s.begin(), s.end(), L'\\', L'/');
    return s;
  }();
  EXPECT_NE(std::find(names.begin(), names.end(), stored), names.end());

  // Back into a base folder given in the extended form, as a set is restored where it was made.
  const std::wstring base = L"\\\\?\\" + W(dir.path() / "out");
  ProgramArchiver a;
  std::vector<std::wstring> failures;
  a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring& f, TZipProcessOperation, int, int,
                               const std::wstring&, TZipAction& action) {
    failures.push_back(f);
    action = TZipAction::fxaIgnore;
  };
  a.FileName = W(dir / "l.zip");
  a.OpenArchive();
  // Behind this prefix Windows takes a path literally and does not turn forward slashes into
  // backslashes, although the stored names contain them.
  a.BaseDir = base;
  a.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
  a.CloseArchive();
  EXPECT_TRUE(failures.empty());
  // The folder is computed anew below "out". This finds the same chain of names only because "src"
  // and "out" are equally long; a root of another length could give a different number of folders.
  EXPECT_EQ(ReadLong(DeepFolder(W(dir.path() / "out")) + L"\\deep file.txt"), "deep content");
  // The scratch folder's own clean-up stops at the ordinary length limit.
  RemoveTree(W(dir.path() / "src" / "long folder name number 0"));
  RemoveTree(W(dir.path() / "out" / "long folder name number 0"));
  // Still there after the clean-up, which removes just the numbered folder and what hangs below
  // it.
  EXPECT_EQ(ReadFile(dir / "out/top.txt"), "top");
}

TEST(ZipWindowsWalk, ExtendedFormsOfLocalAndNetworkPaths) {
  // The parent step is resolved before the prefix goes on, since Windows does not resolve it
  // behind the prefix.
  EXPECT_EQ(ExtendedLengthPath(L"C:\\a\\b\\..\\c"), L"\\\\?\\C:\\a\\c");
  // The two leading backslashes of a network path are replaced by the prefix with UNC, not kept
  // after it.
  EXPECT_EQ(ExtendedLengthPath(L"\\\\server\\share\\x"), L"\\\\?\\UNC\\server\\share\\x");
  EXPECT_EQ(ExtendedLengthPath(L"\\\\?\\C:\\kept as it is"), L"\\\\?\\C:\\kept as it is");
  // A network base folder given in the extended form keeps its server and share.
  EXPECT_EQ(MakeAbsolutePath(L"\\\\?\\UNC\\server\\share\\set\\..\\x", L"C:\\"), L"\\\\?\\UNC\\server\\share\\x");
}

TEST(ZipWindowsWalk, ATemporaryNotIndexedFileIsPacked) {
  ScratchDir dir;
  WriteFile(dir / "src/scratch.tmp", "temporary content");
  WriteFile(dir / "src/plain.txt", "plain");
  ASSERT_TRUE(::SetFileAttributesW(W(dir / "src/scratch.tmp").c_str(),
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
  ASSERT_TRUE(AddTree(dir / "t.zip", dir / "src").empty());
  EXPECT_EQ(SortedNames(dir / "t.zip"), (std::vector<std::wstring>{L"plain.txt", L"scratch.tmp"}));
  ASSERT_TRUE(ExtractTree(dir / "t.zip", dir / "out").empty());
  EXPECT_EQ(ReadFile(dir / "out/scratch.tmp"), "temporary content");
}

TEST(ZipWindowsWalk, AJunctionLoopIsNamedAndNotFollowed) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "a");
  WriteFile(dir / "src/sub/b.txt", "b");
  WriteFile(dir / "other drive/secret.txt", "s");
  // This link leads to its own ancestor, so following it would never end. The other one leads out
  // of the tree, and following it would pack secret.txt.
  const std::wstring loop = W(dir.path() / "src" / "sub" / "back to src");
  const std::wstring away = W(dir.path() / "src" / "away");
  ASSERT_TRUE(MakeFolderLink(loop, W(dir.path() / "src")));
  ASSERT_TRUE(MakeFolderLink(away, W(dir.path() / "other drive")));

  ProgramArchiver a;
  int failures = 0;
  a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                               const std::wstring&, TZipAction& action) {
    ++failures;
    action = TZipAction::fxaAbort;
  };
  a.FileName = W(dir / "j.zip");
  a.OpenArchive(kModeCreate);
  a.BaseDir = W(dir / "src");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  auto links = a.LinksNotFollowed();
  a.CloseArchive();
  // Both links go before the checks and before the scratch folder's clean-up, which then meets
  // plain folders only.
  RemoveLink(loop);
  RemoveLink(away);
  // A link that is passed over is reported through LinksNotFollowed and not as a failure.
  EXPECT_EQ(failures, 0);
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, (std::vector<std::wstring>{away, loop}));
  EXPECT_EQ(SortedNames(dir / "j.zip"), (std::vector<std::wstring>{L"a.txt", L"sub/", L"sub/b.txt"}));
}

TEST(ZipWindowsWalk, AFolderThatCannotBeListedDiffersFromAnEmptyOne) {
  ScratchDir dir;
  fs::create_directories(dir / "empty");
  FsError error;
  auto empty = PlatformFileSystem().List(W(dir / "empty"), &error);
  // An empty folder gives a list without items; a folder that cannot be read gives no list at all,
  // and the error holds the reason.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  auto missing = PlatformFileSystem().List(W(dir / "gone"), &error);
  EXPECT_FALSE(missing.has_value());
  EXPECT_EQ(error.code, ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(error.text.empty());
}

// A source folder that goes away while it is packed (a share or a stick that drops): the walk
// has listed it, then cannot, and says so.
TEST(ZipWindowsWalk, AFolderGoneBeforeItsListingIsAFailureNamingIt) {
  ScratchDir dir;
  WriteFile(dir / "src/a.txt", "a");
  WriteFile(dir / "src/sub/b.txt", "b");
  ProgramArchiver a;
  std::vector<Failure> failures;
  a.OnConfirmProcessFile = [&](TZipArchiver*, const std::wstring& file, TZipProcessOperation, bool& confirm) {
    // The folder entry is confirmed before the folder is listed.
    if (file == W(dir.path() / "src" / "sub")) RemoveTree(W(dir.path() / "src" / "sub"));
    confirm = true;
  };
  a.OnProcessFileFailure = [&](TZipArchiver*, const std::wstring& file, TZipProcessOperation, int native, int code,
                               const std::wstring& message, TZipAction& action) {
    failures.push_back({file, native, code, message});
    action = TZipAction::fxaIgnore;
  };
  a.FileName = W(dir / "g.zip");
  a.OpenArchive(kModeCreate);
  a.BaseDir = W(dir / "src");
  a.AddFiles(L"*.*", kDefaultSearchAttr, L"");
  const auto ignored = a.IgnoredFolders();
  a.CloseArchive();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].fileName, W(dir.path() / "src" / "sub"));
  EXPECT_EQ(failures[0].nativeError, 68);
  // The text is compared only up to the colon, so the reason after it may vary.
  EXPECT_NE(failures[0].message.find(L"Cannot list folder \"" + W(dir.path() / "src" / "sub") + L"\": "), std::wstring::npos);
  // The handler answered with ignore, so the folder is also recorded among the ignored ones.
  EXPECT_EQ(ignored, std::vector<std::wstring>{W(dir.path() / "src" / "sub")});
}

}  // namespace
}  // namespace brv::zip::test
