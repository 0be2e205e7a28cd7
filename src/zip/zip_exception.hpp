#pragma once
// The engine's one exception type: an internal error number, the index of its message, the
// system's reason when a file operation failed, and the formatted text that the user sees.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "zip/fs_error.hpp"

namespace brv::zip {

class EZipException : public std::runtime_error {
 public:
  // `args` fill the message's placeholders in order ("%s" takes the text, "%d" its number).
  // The system's `reason` fills the placeholder left after them, or else follows the message
  // on a line of its own.
  EZipException(int nativeError, const std::vector<std::wstring>& args = {},
                const std::wstring& componentName = L"", const FsError& reason = {});

  int NativeError() const { return nativeError_; }
  int ErrorCode() const { return errorCode_; }
  const std::wstring& Message() const { return message_; }
  // The system's error number and text behind the error; 0 and empty when it has none.
  int SystemCode() const { return reason_.code; }
  const std::wstring& SystemText() const { return reason_.text; }

  // The message index of an internal error number; numbers outside the table give 0.
  static int ErrorCodeOf(int nativeError);
  // The unformatted message of a message index, or empty when there is none.
  static std::wstring MessageText(int errorCode);
  // Fills "%s" and "%d" placeholders in order; one without a value reads blank.
  static std::wstring Format(const std::wstring& pattern, const std::vector<std::wstring>& args);

 private:
  // The formatted message, built once for both the wide text and what().
  struct Built {
    explicit Built(std::wstring t) : text(std::move(t)) {}
    std::wstring text;
  };
  EZipException(int nativeError, Built built, FsError reason);

  int nativeError_;
  int errorCode_;
  std::wstring message_;
  FsError reason_;
};

// Internal error numbers the engine raises.
namespace err {
inline constexpr int kBadCompressionMode = 5;
inline constexpr int kCorruptEntry = 8;
inline constexpr int kBlankFileName = 9;
inline constexpr int kBlankFileNameWithMode = 10;
inline constexpr int kArchiveNotFound = 12;
inline constexpr int kNotOpen = 13;
inline constexpr int kCannotCreateFile = 19;
inline constexpr int kCannotCreateDir = 20;
inline constexpr int kUpdatePending = 26;
inline constexpr int kReadOnly = 32;
inline constexpr int kCannotOpenFile = 33;
inline constexpr int kSourceShort = 34;
inline constexpr int kInvalidArchive = 35;
inline constexpr int kArchiveOpen = 37;
inline constexpr int kNoZip64End = 40;
inline constexpr int kZip64Disabled = 43;
inline constexpr int kAbort = 45;
inline constexpr int kWriteError = 46;
inline constexpr int kNoEndRecord = 48;
inline constexpr int kDeflate64 = 55;
inline constexpr int kDamaged = 57;
inline constexpr int kPathTooLong = 61;
inline constexpr int kDiskFull = 65;
inline constexpr int kEncrypted = 67;  // message 40: no password is ever given
inline constexpr int kNameIndex = 58;  // message 34: an entry's old version was not found
inline constexpr int kCannotListFolder = 68;
}  // namespace err

}  // namespace brv::zip
