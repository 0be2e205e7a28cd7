// brvdriver's commands for the notification-area icon's menu and the log-on task's program:
// the menu opened by a right click on the icon in Wine's tray, its entries picked with the
// keyboard as a user does, and the start actions of a registered task.
#include <windows.h>
#include <oleauto.h>
#include <taskschd.h>

#include <cwchar>
#include <string>
#include <vector>

#include "driver_tasks.hpp"
#include "driver_windows.hpp"

int TrayCommand(const std::wstring& command, int argc, wchar_t** argv);

namespace {

// The visible popup menu window, if any.
HWND OpenPopupMenu() {
  for (HWND menu = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
       menu = ::FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
    if (::IsWindowVisible(menu)) return menu;
  }
  return nullptr;
}

HWND WaitForPopupMenu(int ms) {
  for (int waited = 0; waited <= ms; waited += 100) {
    if (HWND menu = OpenPopupMenu()) return menu;
    ::Sleep(100);
  }
  return nullptr;
}

void Key(HWND window, WPARAM key) {
  ::PostMessageW(window, WM_KEYDOWN, key, 1);
  ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// A right click with the real mouse, as the tray passes it on to the icon's program.
void RightClickAt(int x, int y) {
  INPUT input[3] = {};
  for (INPUT& i : input) i.type = INPUT_MOUSE;
  input[0].mi.dx = MulDiv(x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
  input[0].mi.dy = MulDiv(y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  input[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  ::SendInput(1, &input[0], sizeof(INPUT));
  ::Sleep(200);
  ::SendInput(1, &input[1], sizeof(INPUT));
  ::Sleep(100);
  ::SendInput(1, &input[2], sizeof(INPUT));
}

// The icons of Wine's standalone tray.
std::vector<HWND> TrayIconWindows() {
  std::vector<HWND> icons;
  HWND tray = ::FindWindowW(L"__winex11_standalone_tray", nullptr);
  if (!tray) return icons;
  ::EnumChildWindows(
      tray,
      [](HWND hwnd, LPARAM param) -> BOOL {
        wchar_t cls[64] = {};
        ::GetClassNameW(hwnd, cls, 64);
        if (_wcsicmp(cls, L"__winex11_tray_icon") == 0 && ::IsWindowVisible(hwnd)) {
          reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&icons));
  return icons;
}

// The programs of the start actions of a task, one a line, then "on-demand=0|1"; nothing
// when there is no such task.
bool PrintTaskActions(const wchar_t* name) {
  ITaskFolder* root = brvdriver::OpenRootTaskFolder();
  if (!root) return false;
  bool found = false;
  BSTR taskName = ::SysAllocString(name);
  IRegisteredTask* task = nullptr;
  ITaskDefinition* definition = nullptr;
  if (SUCCEEDED(root->GetTask(taskName, &task)) && SUCCEEDED(task->get_Definition(&definition))) {
    found = true;
    IActionCollection* actions = nullptr;
    LONG count = 0;
    if (SUCCEEDED(definition->get_Actions(&actions)) && actions && SUCCEEDED(actions->get_Count(&count))) {
      for (LONG i = 1; i <= count; ++i) {
        IAction* action = nullptr;
        IExecAction* exec = nullptr;
        if (SUCCEEDED(actions->get_Item(i, &action)) &&
            SUCCEEDED(action->QueryInterface(IID_IExecAction, reinterpret_cast<void**>(&exec)))) {
          BSTR path = nullptr;
          if (SUCCEEDED(exec->get_Path(&path)) && path) brvdriver::Print(path);
          ::SysFreeString(path);
          exec->Release();
        }
        if (action) action->Release();
      }
    }
    if (actions) actions->Release();
    ITaskSettings* settings = nullptr;
    VARIANT_BOOL onDemand = VARIANT_FALSE;
    if (SUCCEEDED(definition->get_Settings(&settings)) && settings && SUCCEEDED(settings->get_AllowDemandStart(&onDemand))) {
      brvdriver::Print(onDemand ? L"on-demand=1" : L"on-demand=0");
    }
    if (settings) settings->Release();
  }
  if (definition) definition->Release();
  if (task) task->Release();
  root->Release();
  ::SysFreeString(taskName);
  return found;
}

}  // namespace

// -1 when `command` is none of these.
int TrayCommand(const std::wstring& command, int argc, wchar_t** argv) {
  const wchar_t* a = argc > 2 ? argv[2] : L"";
  if (command == L"tray-menu") {  // tray-menu [ICON]: right-clicks the icon, waits for its menu
    HWND icon = nullptr;
    for (HWND candidate : TrayIconWindows()) {
      if (!*a || candidate == reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(a, nullptr, 10)))) {
        icon = candidate;
        break;
      }
    }
    if (!icon) return 1;
    RECT r{};
    ::GetWindowRect(icon, &r);
    RightClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return WaitForPopupMenu(15000) ? 0 : 1;
  }
  if (command == L"popup-rect") {  // popup-rect: where the open popup menu stands
    HWND menu = OpenPopupMenu();
    if (!menu) return 1;
    RECT r{};
    ::GetWindowRect(menu, &r);
    brvdriver::Print(std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) +
                     L" " + std::to_wstring(r.bottom - r.top));
    return 0;
  }
  if (command == L"popup-pick") {  // popup-pick INDEX: the entry at INDEX (from 0) of the open menu
    HWND menu = WaitForPopupMenu(15000);
    if (!menu) return 1;
    for (int i = 0; i <= _wtoi(a); ++i) {
      Key(menu, VK_DOWN);
      ::Sleep(100);
    }
    Key(menu, VK_RETURN);
    return 0;
  }
  if (command == L"popup-dismiss") {  // popup-dismiss: the open menu closes with nothing picked
    HWND menu = OpenPopupMenu();
    if (!menu) return 1;
    Key(menu, VK_ESCAPE);
    for (int waited = 0; waited <= 15000; waited += 100) {
      if (!OpenPopupMenu()) return 0;
      ::Sleep(100);
    }
    return 1;
  }
  if (command == L"end-session") {  // end-session WINDOW: log-off as the system announces it; prints the answer
    HWND window = brvdriver::FindTopLevel(a);
    if (!window) return 1;
    DWORD_PTR agreed = 0;
    if (!::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &agreed)) return 1;
    brvdriver::Print(agreed ? L"agreed" : L"refused");
    if (!agreed) return 0;
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &ignored);
    return 0;
  }
  if (command == L"task-actions") {  // task-actions NAME: its programs, then on-demand=0|1
    return PrintTaskActions(a) ? 0 : 1;
  }
  return -1;
}
