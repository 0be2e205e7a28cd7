// Stand-in for The Bat!'s main program in tests: a top-level window of class "TMailerForm".
//   --on-close=close|ignore|hang  what WM_CLOSE does (default close)
//   --on-close=ask                asks a question of its own (a box owned by the window) and
//                                 closes only on Yes, like an unsaved draft
//   --on-close=after:<ms>         closes that long after the first WM_CLOSE, like a client that
//                                 first finishes what it is doing
//   --on-close=when-file:<path>   from the first WM_CLOSE on, closes as soon as the file exists,
//                                 like a client that first finishes what it is doing; the test
//                                 says when it has finished by making the file
//   --freeze                      stop handling window messages once the window is up
//   --hold=<file>                 keep the file open without sharing while running
//   --linger=<ms>                 stay alive this long after the window has gone, still holding
// A normal close ends the process with exit code 3, so that a terminated one (code 0) differs.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

enum class OnClose { Close, Ignore, Hang, Ask, After, WhenFile };

OnClose g_onClose = OnClose::Close;
UINT g_closeAfterMs = 0;
std::wstring g_closeFile;
bool g_closing = false;
constexpr UINT kCloseFilePollMs = 100;
constexpr UINT kFreezeMessage = WM_APP + 1;
constexpr UINT_PTR kCloseTimer = 1;
constexpr int kClosedExitCode = 3;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (g_onClose == OnClose::Ignore) return 0;
      if (g_onClose == OnClose::Hang) ::Sleep(INFINITE);
      if (g_onClose == OnClose::Ask) {
        if (::MessageBoxW(window, L"Save the changed draft first?", L"The Bat! (stand-in)", MB_YESNO) != IDYES)
          return 0;
      }
      if (g_onClose == OnClose::After || g_onClose == OnClose::WhenFile) {
        if (!g_closing)
          ::SetTimer(window, kCloseTimer, g_onClose == OnClose::After ? g_closeAfterMs : kCloseFilePollMs, nullptr);
        g_closing = true;
        return 0;
      }
      ::DestroyWindow(window);
      return 0;
    case WM_TIMER:
      if (wParam == kCloseTimer &&
          (g_onClose == OnClose::After || ::GetFileAttributesW(g_closeFile.c_str()) != INVALID_FILE_ATTRIBUTES)) {
        ::KillTimer(window, kCloseTimer);
        ::DestroyWindow(window);
      }
      return 0;
    case kFreezeMessage:
      ::Sleep(INFINITE);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(kClosedExitCode);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  bool freeze = false;
  std::wstring holdPath;
  DWORD lingerMs = 0;
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  for (int i = 1; argv && i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--on-close=ignore") g_onClose = OnClose::Ignore;
    else if (arg == L"--on-close=hang") g_onClose = OnClose::Hang;
    else if (arg == L"--on-close=close") g_onClose = OnClose::Close;
    else if (arg == L"--on-close=ask") g_onClose = OnClose::Ask;
    else if (StartsWith(arg, L"--on-close=after:")) {
      g_onClose = OnClose::After;
      g_closeAfterMs = static_cast<UINT>(std::stoul(arg.substr(17)));
    }
    else if (StartsWith(arg, L"--on-close=when-file:")) {
      g_onClose = OnClose::WhenFile;
      g_closeFile = arg.substr(21);
    }
    else if (arg == L"--freeze") freeze = true;
    else if (StartsWith(arg, L"--hold=")) holdPath = arg.substr(7);
    else if (StartsWith(arg, L"--linger=")) lingerMs = static_cast<DWORD>(std::stoul(arg.substr(9)));
    else return 2;
  }
  ::LocalFree(argv);

  HANDLE held = INVALID_HANDLE_VALUE;
  if (!holdPath.empty()) {
    held = ::CreateFileW(holdPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 4;
  }

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"TMailerForm";
  if (!::RegisterClassW(&windowClass)) return 5;
  HWND window = ::CreateWindowExW(0, L"TMailerForm", L"The Bat! (stand-in)", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 6;
  ::ShowWindow(window, SW_SHOWNOACTIVATE);
  if (freeze) ::PostMessageW(window, kFreezeMessage, 0, 0);

  MSG message;
  int exitCode = kClosedExitCode;
  for (;;) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      exitCode = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) break;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // Like a mail client that finishes writing its files after its window has closed.
  if (lingerMs > 0) ::Sleep(lingerMs);
  if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
  return exitCode;
}
