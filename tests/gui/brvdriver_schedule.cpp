// brvdriver's commands for the settings window, the daily backup and the notification area:
// the time picker, the autostart shortcut and log-on task as the system keeps them, the tray
// icon as Wine's standalone tray shows it, and a message box of a process other than the program.
#include <windows.h>
#include <commctrl.h>
#include <oleauto.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <taskschd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "driver_remote.hpp"
#include "driver_tasks.hpp"
#include "driver_windows.hpp"

int ScheduleCommand(const std::wstring& command, int argc, wchar_t** argv);

namespace {

// A window by its name, or one of its controls.
HWND Named(const wchar_t* window, const wchar_t* control = nullptr) {
  HWND top = brvdriver::FindTopLevel(window);
  return top && control ? brvdriver::FindControl(top, control) : top;
}

void ClickAt(int x, int y);
std::wstring PickerTime(HWND picker);

// Whether the picker holds the keyboard focus of its thread.
bool HasFocus(HWND picker) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return ::GetGUIThreadInfo(::GetWindowThreadProcessId(picker, nullptr), &info) && info.hwndFocus == picker;
}

// Sets the picker to the time, then changes it as a user does: a click into its first field and
// the up and down keys, which bring it back to the time. The picker itself then tells its window
// of the change (a WM_NOTIFY from another process would not be delivered).
bool SetPickerTime(HWND picker, int hour, int minute, int second) {
  SYSTEMTIME time{};
  ::GetLocalTime(&time);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMilliseconds = 0;
  brvdriver::RemoteBlock value(picker, sizeof(SYSTEMTIME));
  if (!value.ok()) return false;
  value.Write(0, &time, sizeof time);
  ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, value.param());
  RECT r{};
  ::GetWindowRect(picker, &r);
  for (int attempt = 0; attempt < 50 && !HasFocus(picker); ++attempt) {
    if (attempt % 10 == 0) ClickAt(r.left + 8, (r.top + r.bottom) / 2);
    ::Sleep(100);
  }
  if (!HasFocus(picker)) return false;
  for (WPARAM key : {WPARAM{VK_UP}, WPARAM{VK_DOWN}}) {
    ::SendMessageW(picker, WM_KEYDOWN, key, 1);
    ::SendMessageW(picker, WM_KEYUP, key, 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
  }
  wchar_t expected[16];
  std::swprintf(expected, 16, L"%02d:%02d:%02d", hour, minute, second);
  return PickerTime(picker) == expected;
}

std::wstring PickerTime(HWND picker) {
  brvdriver::RemoteBlock value(picker, sizeof(SYSTEMTIME));
  if (!value.ok()) return {};
  ::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, value.param());
  SYSTEMTIME time{};
  value.Read(0, &time, sizeof time);
  wchar_t text[16];
  std::swprintf(text, 16, L"%02u:%02u:%02u", time.wHour, time.wMinute, time.wSecond);
  return text;
}

// "target|arguments|description" of a shortcut file.
std::wstring ShortcutContents(const wchar_t* path) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
    return {};
  }
  std::wstring contents;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path, STGM_READ))) {
    wchar_t buffer[1024] = {};
    link->GetPath(buffer, 1024, nullptr, 0);
    contents = buffer;
    buffer[0] = 0;
    link->GetArguments(buffer, 1024);
    contents += std::wstring(L"|") + buffer;
    buffer[0] = 0;
    link->GetDescription(buffer, 1024);
    contents += std::wstring(L"|") + buffer;
  }
  if (file) file->Release();
  link->Release();
  return contents;
}

// Whether the Task Scheduler has a task of that name in its root folder; deletes it first
// when `remove` is set.
bool TaskExists(const wchar_t* name, bool remove = false) {
  ITaskFolder* root = brvdriver::OpenRootTaskFolder();
  if (!root) return false;
  BSTR taskName = ::SysAllocString(name);
  if (remove) root->DeleteTask(taskName, 0);
  IRegisteredTask* task = nullptr;
  const bool exists = SUCCEEDED(root->GetTask(taskName, &task));
  if (task) task->Release();
  root->Release();
  ::SysFreeString(taskName);
  return exists;
}

std::wstring UserSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  BYTE buffer[512];
  DWORD size = 0;
  std::wstring sid;
  LPWSTR text = nullptr;
  if (::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
    sid = text;
    ::LocalFree(text);
  }
  ::CloseHandle(token);
  return sid;
}

// The icons of Wine's standalone notification area, which it shows while it holds any icon.
struct TrayQuery {
  int count = 0;
  HWND first = nullptr;
  std::vector<HWND> icons;
};

TrayQuery TrayIcons() {
  TrayQuery query;
  HWND tray = ::FindWindowW(L"__winex11_standalone_tray", nullptr);
  if (!tray || !::IsWindowVisible(tray)) return query;
  ::EnumChildWindows(
      tray,
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* q = reinterpret_cast<TrayQuery*>(param);
        wchar_t cls[64] = {};
        ::GetClassNameW(hwnd, cls, 64);
        if (_wcsicmp(cls, L"__winex11_tray_icon") != 0 || !::IsWindowVisible(hwnd)) return TRUE;
        if (!q->first) q->first = hwnd;
        ++q->count;
        q->icons.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&query));
  return query;
}

void PointerTo(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &input, sizeof input);
}

void ClickAt(int x, int y) {
  PointerTo(x, y);
  ::Sleep(200);
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &press[0], sizeof(INPUT));
  ::Sleep(100);
  ::SendInput(1, &press[1], sizeof(INPUT));
}

// The first tool of a tooltip window in another process, read through memory in that
// process: its description, and its text into the buffer behind it.
struct Tool {
  HWND window = nullptr;
  std::wstring text;
};

Tool FirstTool(HWND tip) {
  constexpr size_t kChars = 1024;  // the size a tooltip assumes for a text it copies out
  std::vector<BYTE> bytes(sizeof(TTTOOLINFOW) + kChars * sizeof(wchar_t), 0);
  brvdriver::RemoteBlock remote(tip, bytes.size());
  if (!remote.ok()) return {};
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  std::memcpy(bytes.data(), &info, sizeof info);
  remote.Write(0, bytes.data(), bytes.size());
  if (!::SendMessageW(tip, TTM_ENUMTOOLSW, 0, remote.param())) return {};
  remote.Read(0, &info, sizeof info);
  Tool tool{info.hwnd, {}};
  info.lpszText = reinterpret_cast<wchar_t*>(remote.at(sizeof info));
  remote.Write(0, &info, sizeof info);
  ::SendMessageW(tip, TTM_GETTEXTW, kChars, remote.param());
  remote.Read(0, bytes.data(), bytes.size());
  const auto* text = reinterpret_cast<const wchar_t*>(bytes.data() + sizeof info);
  tool.text.assign(text, wcsnlen(text, kChars));
  return tool;
}

// The tooltip Wine's tray keeps for `icon`: the tooltip window whose tool is the icon. A
// completion notice's balloon is a tooltip of the tray as well, so balloons are passed over.
HWND IconTooltip(HWND icon, std::wstring& text) {
  for (HWND tip = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip;
       tip = ::FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
    if (::GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON) continue;
    Tool tool = FirstTool(tip);
    if (tool.window != icon) continue;
    text = tool.text;
    return tip;
  }
  return nullptr;
}

// The tooltip of the tray icon: the pointer rests on the icon until its tip shows (for the
// screenshot), and the text is the one the tray keeps as the icon's tip.
std::wstring TrayTooltip(HWND icon) {
  RECT r{};
  ::GetWindowRect(icon, &r);
  PointerTo(1, 1);
  ::Sleep(300);
  std::wstring text;
  HWND tip = IconTooltip(icon, text);
  for (int attempt = 0; tip && attempt < 20 && !::IsWindowVisible(tip); ++attempt) {
    PointerTo((r.left + r.right) / 2 + attempt % 3, (r.top + r.bottom) / 2);
    ::Sleep(300);
  }
  return text;
}

bool ParseTime(const wchar_t* text, int& h, int& m, int& s) { return std::swscanf(text, L"%d:%d:%d", &h, &m, &s) == 3; }

}  // namespace

// -1 when `command` is none of these.
int ScheduleCommand(const std::wstring& command, int argc, wchar_t** argv) {
  const wchar_t* a = argc > 2 ? argv[2] : L"";
  const wchar_t* b = argc > 3 ? argv[3] : L"";
  const wchar_t* c = argc > 4 ? argv[4] : L"";
  if (command == L"set-time") {  // set-time WINDOW CONTROL hh:mm:ss
    int h = 0, m = 0, s = 0;
    HWND picker = Named(a, b);
    if (!picker || !ParseTime(c, h, m, s)) return 2;
    return SetPickerTime(picker, h, m, s) ? 0 : 1;
  }
  if (command == L"time") {  // time WINDOW CONTROL
    HWND picker = Named(a, b);
    if (!picker) return 1;
    brvdriver::Print(PickerTime(picker));
    return 0;
  }
  if (command == L"link") {  // link PATH: target|arguments|description
    const std::wstring contents = ShortcutContents(a);
    brvdriver::Print(contents);
    return contents.empty() ? 1 : 0;
  }
  if (command == L"task") {  // task NAME: present or absent
    brvdriver::Print(TaskExists(a) ? L"present" : L"absent");
    return 0;
  }
  if (command == L"task-delete") {  // task-delete NAME: what a test registered goes again
    return TaskExists(a, true) ? 1 : 0;
  }
  if (command == L"checked") {  // checked WINDOW CONTROL: 1 or 0
    HWND box = Named(a, b);
    if (!box) return 1;
    brvdriver::Print(::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"1" : L"0");
    return 0;
  }
  if (command == L"enabled") {  // enabled WINDOW CONTROL: 1 or 0
    HWND control = Named(a, b);
    if (!control) return 1;
    brvdriver::Print(::IsWindowEnabled(control) ? L"1" : L"0");
    return 0;
  }
  if (command == L"type" && argc > 4) {  // type WINDOW CONTROL TEXT: the box emptied, then TEXT key by key
    HWND box = Named(a, b);
    if (!box) return 1;
    // Sent, not posted: each key has been handled, the box's digit filter included, once the
    // command returns.
    DWORD_PTR ignored = 0;
    auto send = [&](UINT message, WPARAM wparam, LPARAM lparam) {
      return ::SendMessageTimeoutW(box, message, wparam, lparam, SMTO_NORMAL, 30000, &ignored) != 0;
    };
    if (!send(EM_SETSEL, 0, -1) || !send(WM_CHAR, VK_BACK, 1)) return 1;
    for (const wchar_t* key = c; *key; ++key)
      if (!send(WM_CHAR, *key, 1)) return 1;
    return 0;
  }
  if (command == L"set-text" && argc > 4) {  // set-text WINDOW CONTROL TEXT: as a paste puts it there
    HWND box = Named(a, b);
    if (!box) return 1;
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c), SMTO_NORMAL, 30000, &ignored) ? 0 : 1;
  }
  if (command == L"user-sid") {
    brvdriver::Print(UserSid());
    return 0;
  }
  if (command == L"foreign-box") {  // foreign-box TEXT: a box of this process, until it is closed
    ::MessageBoxW(nullptr, a, L"Another program", MB_OK | MB_SETFOREGROUND);
    return 0;
  }
  if (command == L"tray-icons") {
    brvdriver::Print(std::to_wstring(TrayIcons().count));
    return 0;
  }
  if (command == L"tray-list") {  // tray-list: one line per icon in Wine's tray
    for (HWND icon : TrayIcons().icons) brvdriver::Print(std::to_wstring(reinterpret_cast<UINT_PTR>(icon)));
    return 0;
  }
  // tray-click|tray-tip [ICON]: the icon named as tray-list names it, or the first one. Wine's
  // tray may still hold the icon of a program that has ended.
  if (command == L"tray-click" || command == L"tray-tip") {
    const TrayQuery tray = TrayIcons();
    HWND icon = tray.first;
    if (*a) {
      icon = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(a, nullptr, 10)));
      if (std::find(tray.icons.begin(), tray.icons.end(), icon) == tray.icons.end()) return 1;
    }
    if (!icon) return 1;
    if (command == L"tray-tip") {
      const std::wstring tip = TrayTooltip(icon);
      brvdriver::Print(tip);
      return tip.empty() ? 1 : 0;
    }
    RECT r{};
    ::GetWindowRect(icon, &r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // A notification balloon may lie over the icon for a while; a user waits until it is gone,
    // since a click on it would go to the balloon.
    for (int waited = 0; ::WindowFromPoint(centre) != icon; waited += 200) {
      if (waited >= 60000) return 1;
      ::Sleep(200);
    }
    ClickAt(centre.x, centre.y);
    return 0;
  }
  if (command == L"balloons") {  // balloons: the text of each notification balloon on screen, one a line
    for (HWND tip = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip;
         tip = ::FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
      if (!(::GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON) || !::IsWindowVisible(tip)) continue;
      std::wstring text = FirstTool(tip).text;
      // One balloon a line: the lines of a balloon's own text are joined by blanks.
      for (size_t at = text.find_first_of(L"\r\n"); at != std::wstring::npos; at = text.find_first_of(L"\r\n", at)) {
        const size_t end = text.find_first_not_of(L"\r\n", at);
        text.replace(at, (end == std::wstring::npos ? text.size() : end) - at, L" ");
      }
      if (!text.empty()) brvdriver::Print(text);
    }
    return 0;
  }
  if (command == L"taskbar-created") {  // as Explorer announces a new taskbar
    // Sent, not posted: the command returns once every window has dealt with it.
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                                 SMTO_ABORTIFHUNG, 60000, &ignored)
               ? 0
               : 1;
  }
  if (command == L"minimize" || command == L"iconic") {  // minimize|iconic WINDOW
    HWND window = Named(a);
    if (!window) return 1;
    if (command == L"minimize") {
      ::ShowWindow(window, SW_MINIMIZE);
    } else {
      brvdriver::Print(::IsIconic(window) ? L"1" : L"0");
    }
    return 0;
  }
  if (command == L"alt-f4") {  // alt-f4 WINDOW: the key as the system delivers it
    HWND window = Named(a);
    if (!window) return 1;
    const LPARAM alt = LPARAM{1} << 29;
    ::PostMessageW(window, WM_SYSKEYDOWN, VK_F4, 1 | alt);
    ::PostMessageW(window, WM_SYSKEYUP, VK_F4, 1 | alt | (LPARAM{1} << 30) | (LPARAM{1} << 31));
    return 0;
  }
  return -1;
}
