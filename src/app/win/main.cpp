// Process entry: one copy at a time, then the windows and the message loop.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/win/single_instance.hpp"
#include "app/win/tb_form.hpp"
#include "schedule/autostart_path.hpp"
#include "schedule/win/autostart.hpp"

namespace {

std::vector<std::wstring> ProgramArguments() {
  std::vector<std::wstring> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  brv::SingleInstanceGuard guard(L"Brimvault");
  if (!guard.IsFirst()) return 0;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  const brv::CommandLine commandLine = brv::ParseCommandLine(ProgramArguments());
  brv::Ttb_formServices services;
  services.IsAppInRun = [] { return brv::schedule::IsAppInRun(brv::schedule::kApplicationName); };
  brv::Ttb_form tb_form(commandLine, std::move(services));
  // Creates the main window (whose creation migrates and opens the settings file), then the
  // progress window.
  tb_form.Create();
  tb_form.Show(show);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
