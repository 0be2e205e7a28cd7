#pragma once
// What a set's registry export may do before the elevated reg tool imports it: only keys of
// The Bat!'s branch, in the two forms the tool itself writes.
#include <cstdint>
#include <string>
#include <string_view>

namespace brv::registry {

// The one branch an import may touch, and every key below it.
inline constexpr wchar_t kImportBranch[] = L"HKEY_CURRENT_USER\\Software\\RIT";

struct ImportCheck {
  enum class Verdict {
    Accepted,
    ForeignKey,     // a [key] or [-key] header outside the branch; `detail` is the key
    NotAnExport,    // not the tool's export format; `detail` says what is wrong
  };
  Verdict verdict = Verdict::Accepted;
  std::wstring detail;

  bool Accepted() const { return verdict == Verdict::Accepted; }
};

// Reads the file as the tool does: UTF-16 LE after its byte-order mark ("Windows Registry
// Editor Version 5.00") or the ANSI code page without one ("REGEDIT4"). Every line that starts
// with "[" is a key header, wherever it stands, and must name the branch or a key below it.
ImportCheck CheckImportFile(std::string_view bytes);

// How the tool's run ended.
struct ImportResult {
  enum class Status { Imported, Failed, TimedOut, NotStarted };
  Status status = Status::NotStarted;
  std::uint32_t exitCode = 0;  // for Failed
};

}  // namespace brv::registry
