/*
 * Reports a failure on stderr and reads the user's choice from stdin, with abort as the answer
 * whenever no clear one is given.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "common/codepage.hpp"
#include "zip/zip_events.hpp"

#ifdef _WIN32
#include <io.h>
#define brv_isatty _isatty
#define brv_fileno _fileno
#else
#include <unistd.h>
#define brv_isatty isatty
#define brv_fileno fileno
#endif

namespace brv::zip {

TZipAction ConsoleFailurePrompt::Ask(const std::wstring& message, bool allowRetry) {
  std::fprintf(stderr, "%s\n", WideToUtf8(message).c_str());
  // With either stream redirected nobody can see the question or answer it, so the operation
  // aborts instead of waiting.
  if (!brv_isatty(brv_fileno(stdin)) || !brv_isatty(brv_fileno(stderr))) return TZipAction::fxaAbort;
  std::fprintf(stderr, allowRetry ? "[A]bort, [R]etry, [I]gnore? " : "[A]bort, [I]gnore? ");
  std::fflush(stderr);
  std::string answer;
  if (!std::getline(std::cin, answer) || answer.empty()) return TZipAction::fxaAbort;
  // Setting bit 0x20 lowercases an ASCII letter: 'R' (0x52) becomes 'r' (0x72).
  char c = static_cast<char>(answer[0] | 0x20);
  if (c == 'r' && allowRetry) return TZipAction::fxaRetry;
  if (c == 'i') return TZipAction::fxaIgnore;
  return TZipAction::fxaAbort;
}

}  // namespace brv::zip
