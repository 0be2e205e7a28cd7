// The console companion: starts brimvault.exe beside it with the same arguments on the same
// console, waits for it and returns its exit code, which a program of the window subsystem
// cannot give a console by itself.
#include <windows.h>
#include <shellapi.h>
#include <winerror.h>

#include <string>
#include <vector>

#include "app/app_messages.hpp"
#include "app/argument_quoting.hpp"
#include "app/console_command.hpp"
#include "app/win/builtin_language.hpp"
#include "common/codepage.hpp"
#include "common/fill_in.hpp"
#include "lang/language_file.hpp"
#include "lang/message_text.hpp"
#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

#ifndef ERROR_ELEVATION_REQUIRED
#define ERROR_ELEVATION_REQUIRED 740L
#endif

namespace {

// The English texts stand in where brimvault.exe's own language files cannot be read.
constexpr const brv::lang::Message& kNeedsAdmin = brv::Msg(L"CLI_NEEDS_ADMIN");
constexpr wchar_t kNeedsAdminEnglish[] =
    L"This command needs administrator rights: please run it in a console started \"as administrator\".";
constexpr const brv::lang::Message& kCannotStart = brv::Msg(L"CLI_CANNOT_START");
constexpr wchar_t kCannotStartEnglish[] = L"brimvault.exe cannot be started: %1";

std::wstring OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

// The message in the settings' language, read from brimvault.exe's own language resource;
// when that cannot be had, the message in both languages.
std::wstring Message(const std::wstring& folder, const brv::lang::Message& message, const wchar_t* english) {
  const std::wstring german = message.german;
  const std::wstring settings = folder + L"brv_settings.dat";
  const UINT code = ::GetPrivateProfileIntW(L"INFOS", L"lang", 0, settings.c_str());
  const brv::win::UniqueModule program(::LoadLibraryExW((folder + L"brimvault.exe").c_str(), nullptr,
                                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!program) return std::wstring(german) + L"\r\n" + english;
  const brv::lang::LanguageFile file = brv::BuiltInLanguage(program.get(), static_cast<int>(code));
  if (file.sections.empty()) return std::wstring(german) + L"\r\n" + english;
  return brv::lang::MessageIn(file, code == 1 ? brv::lang::Message{message.id, english} : message);
}

void Print(const std::wstring& text) {
  HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  const std::wstring line = text + L"\r\n";
  DWORD mode = 0, written = 0;
  if (::GetConsoleMode(error, &mode)) {
    ::WriteConsoleW(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  const std::string bytes = brv::WideToUtf8(line);
  ::WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Ctrl+C and Ctrl+Break reach both processes on the console: brimvault.exe cancels its
// operation and ends, and this one keeps waiting for its exit code. A handler rather than
// ignoring the keys outright, since the child would inherit the ignoring.
BOOL WINAPI KeepWaiting(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

// A handle of ours the child can inherit; the original when it cannot be duplicated.
HANDLE Inheritable(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return handle;
  HANDLE copy = nullptr;
  if (::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return copy;
  ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

}  // namespace

int wmain() {
  // Run from an administrator's console it has those rights too: DLLs it loads later come from
  // the system folder only, as brimvault.exe's do.
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  std::vector<std::wstring> arguments;
  int count = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    const brv::win::UniqueLocalMem owned(argv);
    for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
  }
  const std::wstring folder = OwnFolder();
  // Never through the search path: only the program beside this one.
  const std::wstring program = folder + L"brimvault.exe";
  std::wstring commandLine = brv::BuildCommandLine(program, arguments);

  ::SetConsoleCtrlHandler(KeepWaiting, TRUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(STD_INPUT_HANDLE);
  startup.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
  startup.hStdError = Inheritable(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ELEVATION_REQUIRED) {
      Print(Message(folder, kNeedsAdmin, kNeedsAdminEnglish));
      return static_cast<int>(brv::ExitCode::Refused);
    }
    Print(brv::FillIn(Message(folder, kCannotStart, kCannotStartEnglish), {brv::win::SystemMessage(error)}));
    return static_cast<int>(brv::ExitCode::Failed);
  }
  const brv::win::ProcessHandles started(process);
  // "brimvault" alone, or with the window's switches, opens the window: the console is not
  // kept waiting until it closes.
  if (!brv::IsConsoleCommand(arguments)) return static_cast<int>(brv::ExitCode::Done);
  ::WaitForSingleObject(started.process.get(), INFINITE);
  DWORD exitCode = static_cast<DWORD>(brv::ExitCode::Failed);
  ::GetExitCodeProcess(started.process.get(), &exitCode);
  return static_cast<int>(exitCode);
}
