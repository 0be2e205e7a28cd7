#pragma once
// A set's registry export pointed at the folders of another computer: The Bat!'s three folder
// values set to the folders restored into, and every string value of the branch that begins with
// an old folder given the new one in its place. Everything else stays byte for byte.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brv::registry {

// One folder that moves: the set's recorded folder and where it goes on this computer.
struct FolderMove {
  std::wstring from;
  std::wstring to;
};

// The folders The Bat!'s own key names; empty for those that do not move.
struct MailClientFolders {
  std::wstring program;  // ProgramDir and ProgramDir64
  std::wstring mail;     // Working Directory
};

struct ValueChange {
  std::wstring key;  // as the export's header names it
  std::wstring name;
  std::wstring before, after;
};

struct RewrittenExport {
  std::string bytes;  // in the export's own encoding and form
  std::vector<ValueChange> changes;
  std::wstring problem;  // why it cannot be rewritten; `bytes` is then empty
  bool Rewritten() const { return problem.empty(); }
};

// `bytes` is an export that passed CheckImportFile. Only plain string values ("name"="text")
// are read and changed: a folder in the hex form of an expandable string, a short 8.3 name or a
// %VARIABLE% is left as written, since it cannot be matched to a folder safely. A folder value
// keeps the trailing backslash it had. The longest matching move wins.
RewrittenExport RewriteExportFolders(std::string_view bytes, const MailClientFolders& folders,
                                     const std::vector<FolderMove>& moves);

}  // namespace brv::registry
