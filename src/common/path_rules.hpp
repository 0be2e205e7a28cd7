#pragma once
// The rules of Windows paths in one place: separators, case, roots, "same or inside", joining
// and the extended-length form. Every part of the program that compares, trims or joins folders
// asks here, so they all give the same answer.
#include <optional>
#include <string>

namespace brv {

// The path with a backslash appended when it does not end in one; an empty path gives a
// single backslash. A file name is appended only after this.
std::wstring CheckPfadEnd(std::wstring path);

// The path without its trailing separators, for messages and for the system's calls that take
// a folder without one. A drive root keeps its backslash: "C:" alone names the current folder
// of drive C, not its root. "\\server\share\" becomes "\\server\share".
std::wstring WithoutTrailingBackslash(std::wstring path);

// `name` inside `folder`: the folder, a backslash when it has none, and the name.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// Whether two paths name the same folder: Windows compares names without regard to case, with
// or without a trailing separator.
bool SamePath(const std::wstring& a, const std::wstring& b);

// Whether two names within a folder name the same file: without regard to case, letter by
// letter, as written (no trailing dots or blanks dropped).
bool SameFileName(const std::wstring& a, const std::wstring& b);

// Whether one folder is the other or lies inside it, in either direction.
bool PathsOverlap(const std::wstring& a, const std::wstring& b);

// The form of a full path that the system opens whatever its length: "\\?\" in front, or
// "\\?\UNC\" for a share; a path already in a device form ("\\?\", "\\.\") stays as it is.
std::wstring ExtendedLengthForm(const std::wstring& fullPath);

// The plain form of an extended-length path: "\\?\C:\x" as "C:\x", "\\?\UNC\server\share" as
// "\\server\share"; any other path as it is.
std::wstring WithoutExtendedLengthPrefix(const std::wstring& path);

// Case folded (FoldCase), "/" as "\", no trailing separator, and each name without the trailing dots
// and blanks that the system drops when it opens a path. Two paths that the system takes for
// the same folder compare equal this way (short 8.3 names aside).
std::wstring ComparablePath(const std::wstring& path);

// True when `inner` is `outer` or lies below it.
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer);

// A complete path: "X:\..." or "\\server\share\...", without "." or ".." names and without
// the device forms "\\?\" and "\\.\", so that it names one folder wherever it is read. Where
// the system is not Windows, "/..." too.
bool IsFullPath(const std::wstring& path);

// Whether a name of the path is one the system takes for a device wherever it stands, such
// as "NUL", "con.txt" or "COM1 ": such a path opens no folder.
bool NamesDevice(const std::wstring& path);

// The length of the root: 3 for "C:\", the "\\server\share\" part of a share path, 1 for a
// leading separator, 2 for "C:" alone; 0 for a relative path. The extended forms "\\?\C:\" and
// "\\?\UNC\server\share\" count whole.
size_t RootLength(const std::wstring& path);

// The drive ("D:\") or share ("\\server\share\") that a path lies on, with its trailing
// backslash; empty for a path without one (a relative path, a hand-edited "error").
std::wstring VolumeRoot(const std::wstring& path);

// A drive or share root itself ("C:\", "\\server\share").
bool IsRoot(const std::wstring& path);

// The parent folder of a path without its trailing backslash; empty for a drive or share root.
std::wstring ParentFolder(const std::wstring& folder);

// `path` with its leading folder `from` replaced by `to`, when `path` is `from` or lies inside
// it, compared as the system compares names (case, either separator, whole names only). The rest
// keeps its own spelling and trailing separator. Nothing for other paths, for a relative or
// root `from`, and for names the system cannot compare this way (8.3 short names, %VARIABLES%).
std::optional<std::wstring> ReplaceLeadingFolder(const std::wstring& path, const std::wstring& from,
                                                 const std::wstring& to);

}  // namespace brv
