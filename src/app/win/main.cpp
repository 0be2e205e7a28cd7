// Process entry: one copy at a time, then the windows and the message loop.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/console_command.hpp"
#include "app/win/console_commands.hpp"
#include "app/win/single_instance.hpp"
#include "app/win/tb_form.hpp"
#include "ui/window.hpp"
#include "schedule/win/running_copy.hpp"
#include "win/unique_handle.hpp"

namespace {

std::vector<std::wstring> ProgramArguments() {
  std::vector<std::wstring> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  const brv::win::UniqueLocalMem owned(argv);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  // The program runs elevated: every DLL loaded from now on, and the DLLs those need, come from
  // the system folder only, never from the program's folder or the current one.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  const std::vector<std::wstring> args = ProgramArguments();
  // A command from a console or a script runs without a window and ends with its exit code.
  if (brv::IsConsoleCommand(args)) return brv::RunConsoleCommand(args);
  const brv::CommandLine commandLine = brv::ParseCommandLine(args);
  brv::SingleInstanceGuard guard(L"Brimvault");
  if (!guard.IsFirst()) {
    // A start by hand brings a copy waiting in the notification area forward; the autostart's
    // own second start (shortcut and task both at log-on) ends quietly.
    if (!commandLine.unattended) brv::schedule::AskRunningCopyToShow();
    return 0;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  brv::Ttb_form tb_form(commandLine);
  // Creates the main window (whose creation migrates and opens the settings file), then the
  // progress window.
  tb_form.Create();
  tb_form.Show(show);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (brv::ui::HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The windows are gone, but the notice of a backup just made lives on an icon of this process
  // and would vanish with it. A new start must work meanwhile, so the one-copy lock goes first.
  guard.Release();
  tb_form.AwaitCompletionNotice();
  return 0;
}
