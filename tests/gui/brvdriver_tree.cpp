// brvdriver's commands for a tree view of the program: its items with their tick boxes, and
// ticking one by its path of names with a click on its box.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver_remote.hpp"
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
  constexpr size_t kChars = 512;
  brvdriver::RemoteBlock remote(tree, sizeof(TVITEMW) + kChars * 2);
  if (!remote.ok()) return state;
  TVITEMW info{};
  info.mask = TVIF_TEXT | TVIF_STATE;
  info.hItem = item;
  info.stateMask = TVIS_STATEIMAGEMASK;
  info.pszText = reinterpret_cast<wchar_t*>(remote.at(sizeof(TVITEMW)));
  info.cchTextMax = kChars;
  remote.Write(0, &info, sizeof info);
  ::SendMessageW(tree, TVM_GETITEMW, 0, remote.param());
  remote.Read(0, &info, sizeof info);
  std::vector<wchar_t> text(kChars, L'\0');
  remote.Read(sizeof(TVITEMW), text.data(), kChars * 2);
  text.back() = L'\0';
  state.text = text.data();
  state.ticked = ((info.state & TVIS_STATEIMAGEMASK) >> 12) == 2;
  return state;
}

// Clicks the item's tick box as the mouse would: found left of its text by the tree's own hit test.
bool Tick(HWND tree, HTREEITEM item, bool ticked) {
  if (ReadItem(tree, item).ticked == ticked) return true;
  brvdriver::RemoteBlock remote(tree, sizeof(TVHITTESTINFO) + sizeof(RECT));
  if (!remote.ok()) return false;
  ::SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  // The item goes in where the rectangle comes back.
  RECT text{};
  std::memcpy(&text, &item, sizeof item);
  remote.Write(0, &text, sizeof text);
  if (!::SendMessageW(tree, TVM_GETITEMRECT, TRUE, remote.param())) return false;
  remote.Read(0, &text, sizeof text);
  const int y = (text.top + text.bottom) / 2;
  for (int x = text.left - 1; x >= 0; --x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    remote.Write(0, &hit, sizeof hit);
    ::SendMessageW(tree, TVM_HITTEST, 0, remote.param());
    remote.Read(0, &hit, sizeof hit);
    if (hit.hItem == item && (hit.flags & TVHT_ONITEMSTATEICON)) {
      ::PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      ::PostMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      return true;
    }
  }
  return false;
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
  // tree-tick WINDOW CONTROL PATH: a click on the box unless it is ticked already (untick alike);
  // the program's answer to it is to be waited for.
  if ((command == L"tree-tick" || command == L"tree-untick") && argc > 4) {
    HWND tree = NamedTree(argv[2], argv[3]);
    HTREEITEM item = tree ? Find(tree, argv[4]) : nullptr;
    return item && Tick(tree, item, command == L"tree-tick") ? 0 : 1;
  }
  return -1;
}
