// brvdriver: operates the running brimvault.exe as a user would, for the GUI tests.
// Windows and controls are found by the names they carry (the "BrvName" property holds a
// global atom with the name). One command per call; results go to standard output and the
// exit code is 0 on success, 1 when the command's condition does not hold, 2 on bad usage.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "driver_list_view.hpp"
#include "driver_windows.hpp"

using brvdriver::FindControl;
using brvdriver::FindTopLevel;
using brvdriver::Print;

namespace {

std::wstring TextOf(HWND hwnd) {
  wchar_t text[4096] = {};
  DWORD_PTR ignored = 0;
  // A program held up by a loaded machine answers late, not never: an unanswered read would
  // pass for an empty text.
  for (int attempt = 0; attempt < 12; ++attempt) {
    if (::SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &ignored) ||
        !::IsWindow(hwnd)) {
      return text;
    }
    ::Sleep(200);  // a send can also fail at once; the next attempt comes a little later
  }
  // No text is no answer: the run ends as one Wine failed to complete, which the scripts repeat.
  std::fwprintf(stderr, L"no answer to WM_GETTEXT\n");
  std::exit(3);
}

HWND Require(HWND hwnd, const wchar_t* what) {
  if (!hwnd) {
    std::fwprintf(stderr, L"not found: %ls\n", what);
    std::exit(1);
  }
  return hwnd;
}

HWND Control(const wchar_t* window, const wchar_t* control) {
  return Require(FindControl(Require(FindTopLevel(window), window), control), control);
}

// Left click in the middle of a control, as the mouse would deliver it.
void Click(HWND control) {
  wchar_t cls[64] = {};
  ::GetClassNameW(control, cls, 64);
  if (_wcsicmp(cls, L"Button") == 0) {
    ::PostMessageW(control, BM_CLICK, 0, 0);
    return;
  }
  RECT r{};
  ::GetClientRect(control, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(control, WM_LBUTTONUP, 0, at);
}

// Waits until `done` holds, polling; the limit only stops a run that went wrong.
template <class Condition>
bool Eventually(Condition done, int ms = 60000) {
  for (int waited = 0; waited <= ms; waited += 10) {
    if (done()) return true;
    ::Sleep(10);
  }
  return false;
}

// The window that holds the mouse in the program's thread of `control`, read from the outside.
HWND CaptureOf(HWND control) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(control, nullptr), &info)) return nullptr;
  return info.hwndCapture;
}

[[noreturn]] void InputFailed(const char* what) {
  std::fprintf(stderr, "mouse input not handled: %s\n", what);
  std::exit(1);
}

// Moves the mouse and waits until the system has it there, so that a button that follows is
// pressed at this place and not at one the mouse passed before. Absolute input comes in
// 1/65536ths of the screen; how the system rounds them back to pixels is read from where the
// mouse lands, and the next try is corrected by the difference.
void MouseTo(int x, int y) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  auto normalised = [](int pixel, int size) {
    return std::clamp(static_cast<int>((int64_t{pixel} * 65536 + size - 1) / size), 0, 65535);
  };
  int nx = normalised(x, width), ny = normalised(y, height);
  // A nudge of half a pixel towards the place, and at least one step.
  auto nudge = [](int n, int miss, int size) {
    const int step = miss * (65536 / size) / 2;
    return std::clamp(n + (step != 0 ? step : miss), 0, 65535);
  };
  for (int attempt = 0; attempt < 20; ++attempt) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = nx;
    input.mi.dy = ny;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
    POINT at{};
    const bool landed = Eventually([&] {
      return ::GetCursorPos(&at) && std::abs(at.x - x) <= 2 && std::abs(at.y - y) <= 2;
    });
    if (!landed) break;
    if (at.x == x && at.y == y) return;
    nx = nudge(nx, x - at.x, width);
    ny = nudge(ny, y - at.y, height);
  }
  InputFailed("the mouse did not reach its place");
}

void MouseButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &input, sizeof input);
}

// Presses the left button and waits until the program has taken the mouse: the control, or
// its window while it is being moved, holds the capture from then on.
void PressOn(HWND control) {
  MouseButton(true);
  const bool taken = Eventually([&] {
    HWND holder = CaptureOf(control);
    return holder == control || (holder && holder == ::GetAncestor(control, GA_ROOT));
  });
  if (!taken) InputFailed("press");
}

// Lets go at (x, y) and waits until the program has dealt with it and released the mouse.
void ReleaseAt(HWND control, int x, int y) {
  MouseTo(x, y);
  MouseButton(false);
  if (!Eventually([&] { return CaptureOf(control) == nullptr; })) InputFailed("release");
}

// A left click in the middle of a control with the mouse itself. It only returns once the
// program has dealt with the press and the release.
void MouseClick(HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  MouseTo(x, y);
  PressOn(control);
  ReleaseAt(control, x, y);
}

// Presses on the control, moves the mouse by (dx, dy) in steps and lets go; returns once the
// program has dealt with the whole drag.
void Drag(HWND control, int dx, int dy) {
  RECT r{};
  ::GetWindowRect(control, &r);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  MouseTo(x, y);
  PressOn(control);
  // A window being moved follows the moves it has handled, and the release ends the move
  // where the last one left it: it is given the time to follow the whole way.
  HWND window = ::GetAncestor(control, GA_ROOT);
  const bool moving = CaptureOf(control) == window;
  RECT from{};
  ::GetWindowRect(window, &from);
  for (int step = 1; step <= 10; ++step) MouseTo(x + dx * step / 10, y + dy * step / 10);
  if (moving) {
    Eventually([&] {
      RECT now{};
      return ::GetWindowRect(window, &now) && now.left == from.left + dx && now.top == from.top + dy;
    });
  }
  ReleaseAt(control, x + dx, y + dy);
}

// The first descendant of `parent` with the window class `cls`, visible ones only.
HWND FindDescendant(HWND parent, const wchar_t* cls) {
  struct Query {
    const wchar_t* cls;
    HWND found = nullptr;
  } query{cls};
  ::EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* q = reinterpret_cast<Query*>(param);
        wchar_t name[64] = {};
        ::GetClassNameW(hwnd, name, 64);
        if (_wcsicmp(name, q->cls) != 0 || !::IsWindowVisible(hwnd)) return TRUE;
        q->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&query));
  return query.found;
}

enum class DialogKind { none, messageBox, fileDialog, folderDialog };

// Message boxes, file dialogs and folder browsers all use the standard dialog class; their
// controls tell them apart.
DialogKind KindOf(HWND hwnd) {
  wchar_t cls[64] = {};
  ::GetClassNameW(hwnd, cls, 64);
  if (wcscmp(cls, L"#32770") != 0 || !::IsWindowVisible(hwnd)) return DialogKind::none;
  if (FindDescendant(hwnd, L"SysTreeView32")) return DialogKind::folderDialog;
  if (FindDescendant(hwnd, L"Edit")) return DialogKind::fileDialog;
  return ::GetDlgItem(hwnd, 0xFFFF) ? DialogKind::messageBox : DialogKind::none;
}

HWND FindDialog(DialogKind kind) {
  struct Query {
    DialogKind kind;
    HWND found = nullptr;
  } query{kind};
  ::EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* q = reinterpret_cast<Query*>(param);
        if (KindOf(hwnd) != q->kind) return TRUE;
        q->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// A message box of any program: the standard dialog class with its text in control 0xFFFF.
HWND FindMessageBox() { return FindDialog(DialogKind::messageBox); }

// Whether `hwnd` is destroyed within `ms`: a confirmed dialog has been dealt with.
bool WaitDestroyed(HWND hwnd, int ms) {
  for (int waited = 0;; waited += 100) {
    if (!::IsWindow(hwnd)) return true;
    if (waited >= ms) return false;
    ::Sleep(100);
  }
}

// Returns once the thread of `hwnd` has handled a message sent now, so after whatever it was
// doing; false when it did not within `ms`.
bool RoundTrip(HWND hwnd, int ms) {
  DWORD_PTR ignored = 0;
  return ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, ms, &ignored) != 0;
}

// The standard dialogs that the process of `hwnd` has, shown or still being built.
std::wstring DialogsOfProcess(HWND hwnd) {
  struct Query {
    DWORD pid;
    int count = 0;
  } query{};
  ::GetWindowThreadProcessId(hwnd, &query.pid);
  ::EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* q = reinterpret_cast<Query*>(param);
        wchar_t cls[64] = {};
        ::GetClassNameW(window, cls, 64);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == q->pid && wcscmp(cls, L"#32770") == 0) ++q->count;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&query));
  return std::to_wstring(query.count);
}

HWND WaitForDialog(DialogKind kind, int ms) {
  for (int waited = 0; waited <= ms; waited += 100) {
    if (HWND dialog = FindDialog(kind)) return dialog;
    ::Sleep(100);
  }
  return nullptr;
}

// Copies `bytes` into memory of the process that owns `hwnd`; released by the caller with
// VirtualFreeEx on the returned process.
struct RemoteBuffer {
  HANDLE process = nullptr;
  void* address = nullptr;
  RemoteBuffer(HWND hwnd, const void* bytes, size_t size) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return;
    address = ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    if (address) ::WriteProcessMemory(process, address, bytes, size, nullptr);
  }
  ~RemoteBuffer() {
    if (address) ::VirtualFreeEx(process, address, 0, MEM_RELEASE);
    if (process) ::CloseHandle(process);
  }
};

// Types `path` into the file dialog's name box and confirms it.
void AnswerFileDialog(HWND dialog, const std::wstring& path) {
  HWND edit = Require(FindDescendant(dialog, L"Edit"), L"file name box");
  ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Selects `path` in the folder browser, types it into its edit box and confirms it. The
// selection is made by the browser's own message, with the path placed in its process.
void AnswerFolderDialog(HWND dialog, const std::wstring& path) {
  RemoteBuffer remote(dialog, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  if (remote.address) {
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(dialog, WM_USER + 103 /* BFFM_SETSELECTIONW */, TRUE,
                          reinterpret_cast<LPARAM>(remote.address), SMTO_ABORTIFHUNG, 10000, &ignored);
  }
  if (HWND edit = FindDescendant(dialog, L"Edit")) {
    // On a loaded machine the browser may still be filling its tree and write the selection it
    // settles on into the box after us: the path is typed again until it stays there.
    for (int attempt = 0, steady = 0; attempt < 100 && steady < 2; ++attempt) {
      if (TextOf(edit) == path) {
        ++steady;
      } else {
        steady = 0;
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
      }
      ::Sleep(200);
    }
  } else {
    ::Sleep(300);
  }
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The tooltip that the program shows for a control once the mouse rests on it.
std::wstring TooltipOf(HWND control) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(control, &pid);
  RECT r{};
  ::GetWindowRect(control, &r);
  MouseTo(1, 1);
  ::Sleep(300);
  for (int attempt = 0; attempt < 20; ++attempt) {
    MouseTo((r.left + r.right) / 2 + attempt % 3, (r.top + r.bottom) / 2);
    ::Sleep(250);
    struct Query {
      DWORD pid;
      HWND found = nullptr;
    } query{pid};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
          auto* q = reinterpret_cast<Query*>(param);
          wchar_t cls[64] = {};
          ::GetClassNameW(hwnd, cls, 64);
          DWORD owner = 0;
          ::GetWindowThreadProcessId(hwnd, &owner);
          if (_wcsicmp(cls, TOOLTIPS_CLASSW) != 0 || owner != q->pid || !::IsWindowVisible(hwnd)) return TRUE;
          q->found = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&query));
    if (query.found) {
      std::wstring text = TextOf(query.found);
      if (!text.empty()) return text;
    }
  }
  return {};
}

// Line breaks shown as \r and \n, so that a test can tell them from each other.
std::wstring Escaped(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\r') {
      out += L"\\r";
    } else if (c == L'\n') {
      out += L"\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Opens the drop-down menu of a button and picks the entry at `index` with the keyboard.
bool PickMenuEntry(HWND button, int index) {
  ::PostMessageW(button, BM_CLICK, 0, 0);
  HWND menu = nullptr;
  for (int waited = 0; waited <= 5000 && !menu; waited += 100) {
    ::Sleep(100);
    menu = ::FindWindowW(L"#32768", nullptr);
    if (menu && !::IsWindowVisible(menu)) menu = nullptr;
  }
  if (!menu) return false;
  for (int i = 0; i <= index; ++i) {
    ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
    ::PostMessageW(menu, WM_KEYUP, VK_DOWN, 0xC0000001);
    ::Sleep(100);
  }
  ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 1);
  ::PostMessageW(menu, WM_KEYUP, VK_RETURN, 0xC0000001);
  return true;
}

// A column header of a list view in another process: the text is read through memory
// allocated in that process.
std::wstring ColumnHeader(HWND list, int column) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(list, &pid);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return {};
  const size_t textChars = 256;
  auto* remote = static_cast<BYTE*>(
      ::VirtualAllocEx(process, nullptr, sizeof(LVCOLUMNW) + textChars * 2, MEM_COMMIT, PAGE_READWRITE));
  LVCOLUMNW request{};
  request.mask = LVCF_TEXT;
  request.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVCOLUMNW));
  request.cchTextMax = textChars;
  ::WriteProcessMemory(process, remote, &request, sizeof request, nullptr);
  ::SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(remote));
  std::vector<wchar_t> text(textChars, L'\0');
  ::ReadProcessMemory(process, remote + sizeof(LVCOLUMNW), text.data(), textChars * 2, nullptr);
  ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  text.back() = L'\0';
  return text.data();
}

int Usage() {
  std::fputs(
      "usage: brvdriver wait|gone|visible|rect|region|close WINDOW [ms]\n"
      "       brvdriver text|hover|header0|header1|drag|show|mouse-click WINDOW CONTROL [dx dy]\n"
      "       brvdriver click WINDOW CONTROL... | close-handled|taskbar-close WINDOW [ms] | dialogs-after WINDOW\n"
      "       brvdriver pos WINDOW BAR\n"
      "       brvdriver box [ms] | box-ok [ms] | env NAME | count CLASS | unlocked NAME [ms] | show-window WINDOW\n"
      "       brvdriver text-cr|tip WINDOW CONTROL | menu WINDOW BUTTON INDEX\n"
      "       brvdriver file-dialog PATH [ms] | folder-dialog PATH [ms] | dialog-cancel [ms] | dialog-edit [ms]\n"
      "       brvdriver dialogs | box-yes | box-no | box-retry | close-class CLASS | rows WINDOW LIST | select WINDOW LIST ROW\n"
      "       brvdriver set-time WINDOW CONTROL hh:mm:ss | time WINDOW CONTROL | link PATH | task NAME | task-delete NAME\n"
      "       brvdriver user-sid | checked WINDOW CONTROL | enabled WINDOW CONTROL\n"
      "       brvdriver type|set-text WINDOW CONTROL TEXT\n"
      "       brvdriver foreign-box TEXT | tray-icons | tray-click | tray-tip | taskbar-created | tab-walk | caption\n"
      "       brvdriver minimize|iconic|alt-f4 WINDOW\n"
      "       brvdriver tray-menu [ICON] | popup-pick INDEX | popup-dismiss | popup-rect | task-actions NAME\n"
      "       brvdriver tree WINDOW CONTROL | tree-tick|tree-untick WINDOW CONTROL PATH\n",
      stderr);
  return 2;
}

bool WaitFor(int ms, bool (*condition)(const wchar_t*), const wchar_t* arg) {
  for (int waited = 0;; waited += 100) {
    if (condition(arg)) return true;
    if (waited >= ms) return false;
    ::Sleep(100);
  }
}

bool IsShown(const wchar_t* name) {
  HWND hwnd = FindTopLevel(name);
  return hwnd && ::IsWindowVisible(hwnd);
}

}  // namespace

// The settings window's, the daily backup's and the tray icon's commands (brvdriver_schedule.cpp).
int ScheduleCommand(const std::wstring& command, int argc, wchar_t** argv);
// The tray icon's menu and the log-on task's programs (brvdriver_tray.cpp).
int TrayCommand(const std::wstring& command, int argc, wchar_t** argv);
int TreeCommand(const std::wstring& command, int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Usage();
  const std::wstring command = argv[1];
  const wchar_t* a = argc > 2 ? argv[2] : L"";
  const wchar_t* b = argc > 3 ? argv[3] : L"";
  if (command == L"wait") return WaitFor(argc > 3 ? _wtoi(b) : 15000, IsShown, a) ? 0 : 1;
  if (command == L"gone") {
    return WaitFor(argc > 3 ? _wtoi(b) : 15000, [](const wchar_t* n) { return !IsShown(n); }, a) ? 0 : 1;
  }
  if (command == L"visible") {
    Print(IsShown(a) ? L"1" : L"0");
    return 0;
  }
  if (command == L"rect") {
    RECT r{};
    ::GetWindowRect(Require(FindTopLevel(a), a), &r);
    Print(std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
          std::to_wstring(r.bottom - r.top));
    return 0;
  }
  if (command == L"region") {
    // Whether the outermost corner pixels are cut away and the middle of each edge is kept.
    HWND hwnd = Require(FindTopLevel(a), a);
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(hwnd, region) == ERROR) {
      Print(L"none");
      return 1;
    }
    const bool cornersCut = !::PtInRegion(region, 0, 0) && !::PtInRegion(region, w - 1, h - 1) &&
                            !::PtInRegion(region, 0, h - 1) && !::PtInRegion(region, w - 1, 0);
    const bool edgesKept = ::PtInRegion(region, w / 2, h - 1) && ::PtInRegion(region, 0, h / 2) &&
                           ::PtInRegion(region, w - 1, h / 2) && !::PtInRegion(region, w / 2, h + 1);
    ::DeleteObject(region);
    Print(std::wstring(cornersCut ? L"corners-cut" : L"corners-square") + L" " + (edgesKept ? L"edges-kept" : L"edges-lost") +
          L" " + std::to_wstring(h));
    return cornersCut && edgesKept ? 0 : 1;
  }
  if (command == L"close") {
    ::PostMessageW(Require(FindTopLevel(a), a), WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == L"show-window") {
    ::ShowWindow(Require(FindTopLevel(a), a), SW_SHOWNA);
    return 0;
  }
  if (command == L"hide-window") {
    ::ShowWindow(Require(FindTopLevel(a), a), SW_HIDE);
    return 0;
  }
  if (command == L"caption") {  // caption WINDOW: the window's own caption, as the taskbar shows it
    Print(TextOf(Require(FindTopLevel(a), a)));
    return 0;
  }
  if (command == L"tab-walk") {  // tab-walk WINDOW COUNT: Tab pressed COUNT times from the window itself
    HWND window = Require(FindTopLevel(a), a);
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    // Sharing the program's input state lets the focus start at the window, not at whatever
    // control had it last.
    ::AttachThreadInput(::GetCurrentThreadId(), thread, TRUE);
    ::SetForegroundWindow(window);
    ::SetFocus(window);
    Eventually([&] { return ::GetForegroundWindow() == window && ::GetFocus() == window; }, 15000);
    for (int i = 0; i < _wtoi(b); ++i) {
      const HWND before = ::GetFocus();
      INPUT keys[2] = {};
      keys[0].type = keys[1].type = INPUT_KEYBOARD;
      keys[0].ki.wVk = keys[1].ki.wVk = VK_TAB;
      keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
      ::SendInput(2, keys, sizeof(INPUT));
      if (!Eventually([&] { return ::GetFocus() && ::GetFocus() != before; }, 15000)) {
        Print(L"(no move)");
        continue;
      }
      Print(brvdriver::NameOf(::GetFocus()));
    }
    ::AttachThreadInput(::GetCurrentThreadId(), thread, FALSE);
    return 0;
  }
  if (command == L"text") {
    HWND control = Control(a, b);
    std::wstring text = TextOf(control);
    wchar_t cls[64] = {};
    ::GetClassNameW(control, cls, 64);
    if (_wcsicmp(cls, L"Button") == 0) {
      // A button's caption as the user reads it: the access key's marker is an underline.
      std::wstring read;
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        read += text[i];
      }
      text = read;
    }
    Print(text);
    return 0;
  }
  if (command == L"click") {
    // Several controls are clicked in one go: their clicks queue one right behind the other.
    std::vector<HWND> controls;
    for (int i = 3; i < argc; ++i) controls.push_back(Control(a, argv[i]));
    if (controls.empty()) return Usage();
    for (HWND control : controls) Click(control);
    return 0;
  }
  if (command == L"mouse-click") {
    MouseClick(Control(a, b));
    return 0;
  }
  if (command == L"close-handled" || command == L"taskbar-close") {
    // The close request is sent, so the answer comes once the window has dealt with it. The
    // taskbar's close comes as the system command, which the window turns into WM_CLOSE.
    DWORD_PTR ignored = 0;
    const int ms = argc > 3 ? _wtoi(b) : 60000;
    HWND window = Require(FindTopLevel(a), a);
    const bool taskbar = command == L"taskbar-close";
    if (::SendMessageTimeoutW(window, taskbar ? WM_SYSCOMMAND : WM_CLOSE, taskbar ? SC_CLOSE : 0, 0, SMTO_NORMAL, ms,
                              &ignored))
      return 0;
    // A window that ended the program on the way cannot answer any more.
    return ::IsWindow(window) ? 1 : 0;
  }
  if (command == L"pos") {  // pos WINDOW BAR: a progress bar's position
    DWORD_PTR position = 0;
    ::SendMessageTimeoutW(Control(a, b), PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &position);
    Print(std::to_wstring(position));
    return 0;
  }
  if (command == L"dialogs-after") {
    HWND window = Require(FindTopLevel(a), a);
    if (!RoundTrip(window, 60000)) return 1;
    Print(DialogsOfProcess(window));
    return 0;
  }
  if (command == L"header0" || command == L"header1") {
    Print(ColumnHeader(Control(a, b), command == L"header0" ? 0 : 1));
    return 0;
  }
  if (command == L"drag" && argc > 5) {
    Drag(Control(a, b), _wtoi(argv[4]), _wtoi(argv[5]));
    return 0;
  }
  if (command == L"box") {
    const int ms = argc > 2 ? _wtoi(a) : 10000;
    for (int waited = 0; waited <= ms; waited += 100) {
      // A box still being set up, or a busy program, can answer with no text yet.
      if (HWND box = FindMessageBox()) {
        const std::wstring text = TextOf(::GetDlgItem(box, 0xFFFF));
        if (!text.empty()) {
          Print(text);
          return 0;
        }
      }
      ::Sleep(100);
    }
    return 1;
  }
  if (command == L"box-cancel") {  // box-cancel: the box's Escape answer, once it is gone
    HWND box = Require(FindMessageBox(), L"message box");
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return WaitDestroyed(box, 60000) ? 0 : 1;
  }
  if (command == L"box-retry") {  // box-retry: the box's Retry answer, once it is gone
    HWND box = Require(FindMessageBox(), L"message box");
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDRETRY, BN_CLICKED), 0);
    return WaitDestroyed(box, 60000) ? 0 : 1;
  }
  if (command == L"close-class") {  // close-class CLASS: a close request to every window of the class
    for (HWND w = ::FindWindowExW(nullptr, nullptr, a, nullptr); w; w = ::FindWindowExW(nullptr, w, a, nullptr))
      ::PostMessageW(w, WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == L"box-buttons") {  // box-buttons: the box's button texts, joined by "|"
    HWND box = Require(FindMessageBox(), L"message box");
    std::wstring texts;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t cls[32] = {};
      ::GetClassNameW(child, cls, 32);
      if (_wcsicmp(cls, L"Button") == 0 && ::IsWindowVisible(child)) texts += (texts.empty() ? L"" : L"|") + TextOf(child);
    }
    Print(texts);
    return 0;
  }
  if (command == L"box-yes" || command == L"box-no") {
    HWND box = Require(FindMessageBox(), L"message box");
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(command == L"box-yes" ? IDYES : IDNO, BN_CLICKED), 0);
    // Once it is gone, so that the next "box" cannot read this one again on a loaded machine.
    return WaitDestroyed(box, 60000) ? 0 : 1;
  }
  if (command == L"rows") {
    // Each row's shown texts, one row a line, the columns joined by "|".
    for (const auto& row : brvdriver::ListRows(Control(a, b), 2)) Print(row[0] + L"|" + row[1]);
    return 0;
  }
  if (command == L"select" && argc > 4) {
    return brvdriver::SelectListRow(Control(a, b), _wtoi(argv[4])) ? 0 : 1;
  }
  if (command == L"box-ok") {
    HWND box = Require(FindMessageBox(), L"message box");
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return WaitDestroyed(box, argc > 2 ? _wtoi(a) : 60000) ? 0 : 1;
  }
  if (command == L"text-cr") {
    Print(Escaped(TextOf(Control(a, b))));
    return 0;
  }
  if (command == L"tip") {
    const std::wstring tip = TooltipOf(Control(a, b));
    Print(Escaped(tip));
    return tip.empty() ? 1 : 0;
  }
  if (command == L"menu" && argc > 4) {
    return PickMenuEntry(Control(a, b), _wtoi(argv[4])) ? 0 : 1;
  }
  if (command == L"file-dialog" || command == L"folder-dialog") {
    const bool file = command == L"file-dialog";
    // Wine's dialogs can take long to come up on a loaded machine: the same limit as for any state.
    HWND dialog = WaitForDialog(file ? DialogKind::fileDialog : DialogKind::folderDialog, argc > 3 ? _wtoi(b) : 90000);
    if (!dialog) {
      std::fwprintf(stderr, L"no %ls\n", command.c_str());
      return 1;
    }
    ::Sleep(500);  // the dialog fills its views after it shows
    if (file) {
      AnswerFileDialog(dialog, a);
    } else {
      AnswerFolderDialog(dialog, a);
    }
    return 0;
  }
  if (command == L"dialog-edit") {
    // The edit box of the open file dialog or folder browser: the name it proposes.
    HWND dialog = nullptr;
    for (int waited = 0, ms = argc > 2 ? _wtoi(a) : 90000; !dialog && waited <= ms; waited += 100) {
      dialog = FindDialog(DialogKind::folderDialog);
      if (!dialog) dialog = FindDialog(DialogKind::fileDialog);
      if (!dialog) ::Sleep(100);
    }
    if (!dialog) return 1;
    ::Sleep(500);
    Print(TextOf(Require(FindDescendant(dialog, L"Edit"), L"edit box")));
    return 0;
  }
  if (command == L"dialog-cancel") {
    const int ms = argc > 2 ? _wtoi(a) : 90000;
    for (int waited = 0; waited <= ms; waited += 100) {
      for (DialogKind kind : {DialogKind::fileDialog, DialogKind::folderDialog}) {
        if (HWND dialog = FindDialog(kind)) {
          ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
          return WaitDestroyed(dialog, 60000) ? 0 : 1;
        }
      }
      ::Sleep(100);
    }
    return 1;
  }
  if (command == L"dialogs") {
    // The open dialogs, one word each: what a test expects to be showing, or not.
    std::wstring open;
    if (FindDialog(DialogKind::messageBox)) open += L"box ";
    if (FindDialog(DialogKind::fileDialog)) open += L"file ";
    if (FindDialog(DialogKind::folderDialog)) open += L"folder ";
    Print(open.empty() ? L"none" : open.substr(0, open.size() - 1));
    return 0;
  }
  if (command == L"env") {
    wchar_t value[4096] = {};
    ::GetEnvironmentVariableW(a, value, 4096);
    Print(value);
    return 0;
  }
  if (command == L"unlocked") {  // unlocked NAME [ms]: waits until no process holds the named one-copy lock
    return WaitFor(argc > 3 ? _wtoi(b) : 15000, [](const wchar_t* n) {
      HANDLE lock = ::OpenMutexW(SYNCHRONIZE, FALSE, n);
      if (!lock) return true;
      ::CloseHandle(lock);
      return false;
    }, a) ? 0 : 1;
  }
  if (command == L"count") {
    int count = 0;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, a, nullptr); w; w = ::FindWindowExW(nullptr, w, a, nullptr)) ++count;
    Print(std::to_wstring(count));
    return 0;
  }
  if (const int result = ScheduleCommand(command, argc, argv); result >= 0) return result;
  if (const int result = TrayCommand(command, argc, argv); result >= 0) return result;
  if (const int result = TreeCommand(command, argc, argv); result >= 0) return result;
  return Usage();
}
