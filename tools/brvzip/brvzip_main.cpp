// brvzip: add, extract, test, list and check archives the way a backup and a restore do.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/codepage.hpp"
#include "zip/block_deflate.hpp"
#include "zip/zip_archiver.hpp"

#ifdef _WIN32
#include <io.h>
// One name for both platforms, so the code below can ask whether a stream is a terminal without
// its own conditionals.
#define brv_isatty _isatty
#define brv_fileno _fileno
#else
#include <unistd.h>
#define brv_isatty isatty
#define brv_fileno fileno
#endif

namespace {

using namespace brv::zip;

void Print(FILE* to, const std::wstring& text) { std::fprintf(to, "%s\n", brv::WideToUtf8(text).c_str()); }

// Exit code 2 is kept for a wrong command line; a failed operation gives 1 and success 0.
int Usage() {
  std::fprintf(stderr,
               "usage: brvzip [--threads N] add ARCHIVE BASEDIR [PREVIOUS]\n"
               "       brvzip [--threads N] backup ARCHIVE BASEDIR [PREVIOUS]\n"
               "       brvzip extract ARCHIVE BASEDIR\n"
               "       brvzip test ARCHIVE\n"
               "       brvzip list ARCHIVE\n"
               "       brvzip valid ARCHIVE\n"
               "       brvzip verify ARCHIVE\n");
  return 2;
}

// Handlers as the program's own: progress when someone watches, a failing file aborts.
struct Handlers {
  // Set by the callbacks and read after the operation, since a failure reported through a handler
  // reaches Run as this flag and not as a return value.
  bool failed = false;
  std::wstring message;

  // The callbacks hold a pointer to this object, so it must stay alive and in place while the
  // archiver can still call them.
  void Attach(TZipArchiver& a) {
    if (brv_isatty(brv_fileno(stderr))) {
      a.OnOverallProgress = [](TZipArchiver*, double progress, TZipProcessOperation, TZipProgressPhase, bool&) {
        // The carriage return without a newline makes each figure overwrite the last one; values
        // above 100 are shown as 100.0.
        std::fprintf(stderr, "\r%5.1f%%", progress > 100 ? 100.0 : progress);
        std::fflush(stderr);
      };
    }
    a.OnProcessFileFailure = [this](TZipArchiver*, const std::wstring&, TZipProcessOperation, int, int,
                                    const std::wstring& text, TZipAction& action) {
      failed = true;
      message = text;
      action = TZipAction::fxaAbort;
    };
    a.OnDiskFull = [this](TZipArchiver* sender, int, const std::wstring&, bool& cancel) {
      failed = true;
      // The disk-full callback passes no text, so the message is taken from an exception that is
      // built but not thrown.
      message = EZipException(err::kDiskFull, {}, sender->Name).Message();
      cancel = true;
    };
  }
};

// Takes its own copy of the arguments because the thread option is cut off the front.
int Run(std::vector<std::wstring> args) {
  std::optional<int> threads;
  if (args.size() >= 2 && args[0] == L"--threads") {
    try {
      size_t used = 0;
      threads = std::stoi(args[1], &used);
      // stoi stops at the first character that is no digit: "4x" gives 4 with used at 1 against a
      // size of 2, and is refused. Text without a number, or one too large for int, throws and
      // ends in the usage text too.
      if (used != args[1].size() || *threads < 1 || *threads > kMaxCompressionThreads) return Usage();
    } catch (const std::exception&) {
      return Usage();
    }
    // From here args[0] is the command and args[1] the archive, with or without the option.
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) return Usage();
  const std::wstring& command = args[0];
  TZipArchiver archiver;
  ApplyProgramSettings(archiver);
  // Comes after the program's settings so that a count given on the command line wins over theirs.
  if (threads) archiver.CompressionThreads = *threads;
  archiver.FileName = args[1];
  Handlers handlers;
  handlers.Attach(archiver);
  bool interactive = brv_isatty(brv_fileno(stderr));
  // Ends the progress line first, so that the error text starts on a line of its own, then turns
  // the recorded failure into the exit code.
  auto finish = [&]() {
    if (interactive && archiver.OnOverallProgress) std::fprintf(stderr, "\n");
    if (handlers.failed) {
      Print(stderr, handlers.message);
      return 1;
    }
    return 0;
  };

  const bool adding = command == L"add" || command == L"backup";
  // The counts include command and archive: 3 is a base folder, 4 adds PREVIOUS. Any other count
  // falls through to the usage text.
  if ((adding && (args.size() == 3 || args.size() == 4)) || (command == L"extract" && args.size() == 3)) {
    if (adding) {
      // As a backup does: with the records a later add needs, and reusing PREVIOUS, an
      // earlier archive of the same folder, where the files have not changed.
      archiver.KeepReuseRecords = true;
      if (args.size() == 4) archiver.ReuseFrom = args[3];
      archiver.OpenArchive(kModeCreate);
      archiver.BaseDir = args[2];
      archiver.AddFiles(L"*.*", kDefaultSearchAttr, L"");
      if (args.size() == 4) {
        uint64_t total = 0;
        for (const auto& item : archiver.Entries()) total += item.UncompressedSize();
        std::printf("reused %llu of %llu bytes\n", static_cast<unsigned long long>(archiver.ReusedBytes()),
                    static_cast<unsigned long long>(total));
      }
    } else {
      archiver.OpenArchive();
      archiver.BaseDir = args[2];
      archiver.ExtractFiles(L"*.*", kDefaultSearchAttr, L"");
    }
    archiver.CloseArchive();
    if (command == L"backup") {
      // Then the check that a backup makes of what it wrote, by the same component.
      const int added = finish();
      // A failed add returns here, so the archive is checked only after an add that recorded no
      // failure.
      if (added != 0) return added;
      // The members are read back only if the first check passes.
      bool sound = archiver.IsValidArchiveFile() && archiver.TestArchiveFile();
      std::printf("%s\n", sound ? "true" : "false");
      return sound && !handlers.failed ? 0 : 1;
    }
    return finish();
  }
  if (args.size() != 2) return Usage();
  if (command == L"test") {
    archiver.OpenArchive(kModeReadDenyNone);
    archiver.TestFiles(L"*.*", kDefaultSearchAttr, L"");
    archiver.CloseArchive();
    return finish();
  }
  if (command == L"list") {
    archiver.OpenArchive(kModeReadDenyNone);
    for (const auto& item : archiver.Entries()) Print(stdout, item.Name);
    archiver.CloseArchive();
    return 0;
  }
  if (command == L"verify") {
    // The backup's check of a finished archive: its end record, then every member read back.
    bool sound = archiver.IsValidArchiveFile() && archiver.TestArchiveFile();
    std::printf("%s\n", sound ? "true" : "false");
    return sound && !handlers.failed ? 0 : 1;
  }
  if (command == L"valid") {
    bool valid = archiver.IsValidArchiveFile();
    std::printf("%s\n", valid ? "true" : "false");
    // The answer is the printed word: "false" still exits with 0 unless a handler recorded a
    // failure, unlike verify, where it gives 1.
    return handlers.failed ? 1 : 0;
  }
  return Usage();
}

// Exceptions end here as a message on stderr and exit code 1, the same code as a failure recorded
// by the handlers.
int Main(const std::vector<std::wstring>& args) {
  try {
    return Run(args);
  } catch (const EZipException& e) {
    Print(stderr, e.Message());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  return 1;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  return Main(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::wstring> args;
  // The arguments are converted from UTF-8, so Run works on wide strings on both platforms.
  for (int i = 1; i < argc; ++i) args.push_back(brv::Utf8ToWide(argv[i]));
  return Main(args);
}
#endif
