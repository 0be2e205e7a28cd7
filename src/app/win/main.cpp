// Process entry: one copy at a time, then the windows and the message loop.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/environment.hpp"
#include "app/settings_migration.hpp"
#include "app/win/single_instance.hpp"
#include "app/win/version_info.hpp"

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

std::wstring WithBackslash(std::wstring path) {
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path;
}

LRESULT CALLBACK PlaceholderProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A plain window until the real main window takes over.
HWND CreatePlaceholderWindow(HINSTANCE instance, const std::wstring& title) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlaceholderProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = CreateSolidBrush(RGB(243, 243, 243));
  wc.lpszClassName = L"Ttb_form";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Brimvault", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                522, 249, nullptr, nullptr, instance, nullptr);
  CreateWindowExW(0, L"STATIC", title.c_str(), WS_CHILD | WS_VISIBLE, 53, 4, 300, 20, window, nullptr, instance,
                  nullptr);
  return window;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  brv::SingleInstanceGuard guard(L"Brimvault");
  if (!guard.IsFirst()) return 0;

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  const brv::CommandLine commandLine = brv::ParseCommandLine(ProgramArguments());
  (void)commandLine;
  const std::wstring appDir = brv::RunningProgramFolder();
  brv::MigrateSettingsFile(WithBackslash(brv::GetEnvVar(L"Appdata")), appDir);

  HWND window = CreatePlaceholderWindow(instance, L"Brimvault v." + brv::GetFileVersionText(brv::RunningProgramPath()));
  ShowWindow(window, show);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
