/*
 * Turns an internal error number into the text the user sees. The number picks a message index
 * from one table and the index picks a pattern from a second, so the two tables must stay in step.
 * BuildMessage then joins component name, filled pattern, number suffix and system reason. The
 * public constructor does this once and delegates to the private one, which stores the result as
 * wide text and as UTF-8 for what().
 */
#include "zip/zip_exception.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/codepage.hpp"
#include "common/fill_in.hpp"

namespace brv::zip {
namespace {

// Indexed by internal error number, with values that index kMessages. Several numbers may share a
// message: 44 and 45 both give 24. The suffix on the text still tells them apart.
constexpr std::array<int, 69> kCodeOfNative = {
    0,  1,  1,  1,  1,  2,  3,  1,  4,  5,  5,  6,  6,  7,  7,  6,  1,  8,  6,  9,  10, 1,  11,
    9,  1,  11, 13, 14, 15, 5,  6,  6,  16, 12, 17, 18, 19, 20, 6,  21, 22, 23, 6,  23, 24, 24,
    25, 26, 27, 28, 29, 30, 31, 6,  6,  32, 33, 27, 34, 34, 35, 36, 37, 38, 38, 39, 39, 40, 41};

// Position is the message index, so inserting or removing a line shifts the later ones and breaks
// kCodeOfNative. New texts belong at the end.
const wchar_t* const kMessages[] = {
    L"Unknown error",
    L"Index out of bounds",
    L"Invalid compression mode. Mode must be in [0-9] range",
    L"Unexpected nil pointer",
    L"Invalid size or check sum of file or unsupported compression format",
    L"File name is blank. Specify appropriate file name",
    L"File \"%s\" not found",
    L"Archive is not open",
    L"SFXStub property is not specified",
    L"Cannot create file \"%s\"",
    L"Cannot create directory \"%s\"",
    L"Internal error. Update is not started",
    L"Cannot open file \"%s\"",
    L"Cannot proceed when update is not ended. Preceding EndUpdate call is required.",
    L"Cannot delete file \"%s\"",
    L"In-memory archive can be created only",
    L"File is open in read-only mode",
    L"Invalid compressed size, rfs.size = %d, count = %d",
    L"Invalid archive file.",
    L"Cannot create output file. Probably file is locked by another process. FileName = '%s'.",
    L"Archive is open. You should close it beore performing this operation.",
    L"Unable to create directory",
    L"Cannot find 64-bit directory end record",
    L"Cannot compress file '%s'. Zip64 mode is not enabled",
    L"Cannot open archive file. Opening aborted or invalid file",
    L"Write to stream error",
    L"Cannot place SFX stub on volume. Volume size limit is too small",
    L"Archive is damaged. Open failed",
    L"MakeSFX is not allowed for splitted or spanned archives. Set SFXStub before archive creation "
    L"instead of MakeSFX",
    L"Archive already has SFX stub",
    L"Multi-volume archive is not allowed for custom stream",
    L"Multi-spanned archive is not allowed for modification. Use BeginUpdate/EndUpdate methods to "
    L"add files several times",
    L"Deflate64 compression method is not supported",
    L"MakeSFX error",
    L"Hashed list of file names is invalid",
    L"Cannot delete folder \"%s\"",
    L"File name is too long: \r\n\"%s\"",
    L"Multiple transactions are not supported for multi-volume archives",
    L"Invalid InitVector index = %d. Index should be >= 0 and < %d",
    L"Disk is full. There is not enough free space on disk.",
    L"Invalid password. Cannot decompress encrypted file.",
    L"Cannot list folder \"%s\": %s",
};

// Pads to five places with spaces, then turns the spaces into zeros: 68 becomes "00068".
std::wstring NativeSuffix(int nativeError) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", nativeError);
  std::wstring out = L" - Native error: ";
  for (const char* p = buf; *p; ++p) out += *p == ' ' ? L'0' : static_cast<wchar_t>(*p);
  return out;
}

}  // namespace

int EZipException::ErrorCodeOf(int nativeError) {
  if (nativeError < 0 || nativeError >= static_cast<int>(kCodeOfNative.size())) return 0;
  return kCodeOfNative[static_cast<size_t>(nativeError)];
}

std::wstring EZipException::MessageText(int errorCode) {
  if (errorCode < 0 || errorCode >= static_cast<int>(std::size(kMessages))) return L"";
  return kMessages[errorCode];
}

std::wstring EZipException::Format(const std::wstring& pattern, const std::vector<std::wstring>& args) {
  // The engine's own texts read blank where a caller gave no value.
  std::vector<std::wstring> values = args;
  // A placeholder takes two characters, so half the pattern's length is an upper bound on their
  // number. The added values are empty strings, and max keeps surplus arguments from being cut
  // off.
  values.resize(std::max(values.size(), pattern.size() / 2));
  return FillIn(pattern, values);
}

namespace {

// Writing the bound as i + 1 avoids the unsigned wraparound that size() - 1 would give on an empty
// pattern.
size_t PlaceholderCount(const std::wstring& pattern) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] == L'%' && (pattern[i + 1] == L's' || pattern[i + 1] == L'd')) {
      ++count;
      ++i;
    }
  }
  return count;
}

bool HasReason(const FsError& reason) { return reason.code != 0 || !reason.text.empty(); }

std::wstring ReasonText(const FsError& reason) {
  return reason.text.empty() ? L"System error " + std::to_wstring(reason.code) : reason.text;
}

// Number 68 has message 41 with two placeholders; given one argument, the folder, 2 > 1 puts the
// reason in the second. Number 19 has message 9 with one placeholder, filled by the file name, so
// the reason follows the suffix on a new line. Callers must pass every argument of their own, or
// the reason lands in the place of a missing one.
std::wstring BuildMessage(int nativeError, int errorCode, std::vector<std::wstring> args,
                          const std::wstring& componentName, const FsError& reason) {
  const std::wstring pattern = EZipException::MessageText(errorCode);
  // A message with room for the reason takes it in its text; the others keep their words.
  const bool reasonInText = HasReason(reason) && PlaceholderCount(pattern) > args.size();
  if (reasonInText) args.push_back(ReasonText(reason));
  std::wstring text = componentName.empty() ? std::wstring() : componentName + L": ";
  text += EZipException::Format(pattern, args);
  text += NativeSuffix(nativeError);
  if (HasReason(reason) && !reasonInText) text += L"\r\n" + ReasonText(reason);
  return text;
}

}  // namespace

EZipException::EZipException(int nativeError, const std::vector<std::wstring>& args,
                             const std::wstring& componentName, const FsError& reason)
    : EZipException(nativeError,
                    Built(BuildMessage(nativeError, ErrorCodeOf(nativeError), args, componentName, reason)), reason) {}

// The base class is initialised before the members, so the UTF-8 copy is made while built.text is
// still intact; only then is it moved into message_.
EZipException::EZipException(int nativeError, Built built, FsError reason)
    : std::runtime_error(WideToUtf8(built.text)),
      nativeError_(nativeError),
      errorCode_(ErrorCodeOf(nativeError)),
      message_(std::move(built.text)),
      reason_(std::move(reason)) {}

}  // namespace brv::zip
