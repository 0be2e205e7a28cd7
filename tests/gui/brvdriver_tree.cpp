// brvdriver's commands for a tree view of the program: its items with their tick boxes, and
// ticking one by its path of names, as a click on its box would.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "driver_windows.hpp"

int TreeCommand(const std::wstring& command, int argc, wchar_t** argv);

namespace {

HWND NamedTree(const wchar_t* window, const wchar_t* control) {
  HWND top = brvdriver::FindTopLevel(window);
  return top ? brvdriver::FindControl(top, control) : nullptr;
}

// An item's text and tick, read through memory of the tree's process.
struct ItemState {
  std::wstring text;
  bool ticked = false;
};

ItemState ReadItem(HWND tree, HTREEITEM item) {
  ItemState state;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(tree, &pid);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return state;
  constexpr size_t kChars = 512;
  auto* remote = static_cast<char*>(
      ::VirtualAllocEx(process, nullptr, sizeof(TVITEMW) + kChars * 2, MEM_COMMIT, PAGE_READWRITE));
  if (remote) {
    TVITEMW info{};
    info.mask = TVIF_TEXT | TVIF_STATE;
    info.hItem = item;
    info.stateMask = TVIS_STATEIMAGEMASK;
    info.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
    info.cchTextMax = kChars;
    ::WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote));
    ::ReadProcessMemory(process, remote, &info, sizeof info, nullptr);
    std::vector<wchar_t> text(kChars, L'\0');
    ::ReadProcessMemory(process, remote + sizeof(TVITEMW), text.data(), kChars * 2, nullptr);
    text.back() = L'\0';
    state.text = text.data();
    state.ticked = ((info.state & TVIS_STATEIMAGEMASK) >> 12) == 2;
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  ::CloseHandle(process);
  return state;
}

bool Tick(HWND tree, HTREEITEM item, bool ticked) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(tree, &pid);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof(TVITEMW), MEM_COMMIT, PAGE_READWRITE);
  bool done = false;
  if (remote) {
    TVITEMW info{};
    info.mask = TVIF_STATE;
    info.hItem = item;
    info.stateMask = TVIS_STATEIMAGEMASK;
    info.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
    ::WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
    done = ::SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(remote)) != 0;
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  ::CloseHandle(process);
  return done;
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// The item's own name: its text without the size in brackets.
std::wstring NameOf(const std::wstring& text) { return text.substr(0, text.find(L"  (")); }

void Print(HWND tree, HTREEITEM item, int depth) {
  for (; item; item = Next(tree, item, TVGN_NEXT)) {
    const ItemState state = ReadItem(tree, item);
    brvdriver::Print(std::to_wstring(depth) + L"|" + state.text + L"|" + (state.ticked ? L"1" : L"0"));
    Print(tree, Next(tree, item, TVGN_CHILD), depth + 1);
  }
}

// The item at `path` ("Account\Folder"), by the names of its items.
HTREEITEM Find(HWND tree, const std::wstring& path) {
  HTREEITEM level = Next(tree, nullptr, TVGN_ROOT);
  HTREEITEM found = nullptr;
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find(L'\\', from);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring name = path.substr(from, end - from);
    found = nullptr;
    for (HTREEITEM item = level; item; item = Next(tree, item, TVGN_NEXT))
      if (NameOf(ReadItem(tree, item).text) == name) {
        found = item;
        break;
      }
    if (!found) return nullptr;
    level = Next(tree, found, TVGN_CHILD);
    from = end + 1;
  }
  return found;
}

}  // namespace

// -1 when the command is not one of these.
int TreeCommand(const std::wstring& command, int argc, wchar_t** argv) {
  if (command == L"tree" && argc > 3) {  // tree WINDOW CONTROL: depth|text|ticked per item, in order
    HWND tree = NamedTree(argv[2], argv[3]);
    if (!tree) return 1;
    Print(tree, Next(tree, nullptr, TVGN_ROOT), 0);
    return 0;
  }
  if ((command == L"tree-tick" || command == L"tree-untick") && argc > 4) {  // tree-tick WINDOW CONTROL PATH
    HWND tree = NamedTree(argv[2], argv[3]);
    HTREEITEM item = tree ? Find(tree, argv[4]) : nullptr;
    return item && Tick(tree, item, command == L"tree-tick") ? 0 : 1;
  }
  return -1;
}
