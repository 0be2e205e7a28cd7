#include "restore/win/restore_folders_dialog.hpp"

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "common/path_rules.hpp"
#include "restore/restore_messages.hpp"
#include "ui/layout_helpers.hpp"
#include "ui/window.hpp"

namespace brv::catalogue {

namespace {

using ui::ControlKind;
using ui::ControlSpec;
using ui::layout::Push;
using ui::layout::Text;

constexpr const lang::Message& kFoldersTitle = RestoreMsg(L"FOLDERS_TITLE");
constexpr const lang::Message& kFoldersHint = RestoreMsg(L"FOLDERS_HINT");
constexpr const lang::Message& kFoldersOk = RestoreMsg(L"FOLDERS_OK");
constexpr const lang::Message& kFoldersWhole = RestoreMsg(L"FOLDERS_WHOLE");
constexpr const lang::Message& kFoldersCancel = RestoreMsg(L"FOLDERS_CANCEL");

// Sizes at 96 DPI.
constexpr int kMargin = 16;
constexpr int kWidth = 460;
constexpr int kTreeTop = 92;
constexpr int kTreeHeight = 320;

std::wstring Message(const lang::Messages& messages, const lang::Message& text) { return messages.Text(text); }

// "Inbox  (1234 KB)": whole KiB, rounded up, without a separator that reads differently in
// German and English.
std::wstring ItemText(const MailFolderNode& node) {
  return node.name + L"  (" + std::to_wstring((node.bytes + 1023) / 1024) + L" KB)";
}

// A folder inside a picked one shows ticked too: it goes with it.
void Insert(HWND tree, HTREEITEM parent, const std::vector<MailFolderNode>& nodes, std::vector<std::wstring>& paths,
            const std::vector<std::wstring>& picked, bool parentTicked) {
  for (const MailFolderNode& node : nodes) {
    std::wstring text = ItemText(node);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = static_cast<LPARAM>(paths.size());
    paths.push_back(node.path);
    HTREEITEM item = TreeView_InsertItem(tree, &insert);
    const bool ticked = parentTicked || std::any_of(picked.begin(), picked.end(), [&](const std::wstring& pick) {
      return ComparablePath(pick) == ComparablePath(node.path);
    });
    if (ticked) TreeView_SetCheckState(tree, item, TRUE);
    Insert(tree, item, node.children, paths, picked, ticked);
  }
}

// The ticked folders that lie in no ticked folder: those go whole with their outer one.
void Collect(HWND tree, HTREEITEM item, const std::vector<std::wstring>& paths, std::vector<std::wstring>& picks) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    TVITEMW info{};
    info.mask = TVIF_PARAM;
    info.hItem = item;
    TreeView_GetItem(tree, &info);
    if (TreeView_GetCheckState(tree, item) == 1)
      picks.push_back(paths.at(static_cast<size_t>(info.lParam)));
    else
      Collect(tree, TreeView_GetChild(tree, item), paths, picks);
  }
}

// A ticked folder is restored whole, so its tick goes down to every folder below it, and a
// folder unticked below a ticked one takes the tick off the folders above it. The tree says
// only after a click or key that a tick changed, so each is compared with the tick last seen.
class TickCascade {
 public:
  explicit TickCascade(HWND tree) : tree_(tree) {}
  void Follow() {
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item)) Follow(item);
  }

 private:
  bool Ticked(HTREEITEM item) const { return TreeView_GetCheckState(tree_, item) == 1; }
  void Set(HTREEITEM item, bool ticked) {
    if (Ticked(item) != ticked) TreeView_SetCheckState(tree_, item, ticked);
    seen_[item] = ticked;
  }
  void SetBelow(HTREEITEM item, bool ticked) {
    for (HTREEITEM child = TreeView_GetChild(tree_, item); child; child = TreeView_GetNextSibling(tree_, child)) {
      Set(child, ticked);
      SetBelow(child, ticked);
    }
  }
  void Follow(HTREEITEM item) {
    const bool ticked = Ticked(item);
    const auto seen = seen_.find(item);
    if (seen == seen_.end() || seen->second != ticked) {
      seen_[item] = ticked;
      // Unseen items are those of the first pass, ticked as the earlier choice left them.
      if (seen != seen_.end()) {
        SetBelow(item, ticked);
        if (!ticked)
          for (HTREEITEM up = TreeView_GetParent(tree_, item); up; up = TreeView_GetParent(tree_, up)) Set(up, false);
      }
    }
    for (HTREEITEM child = TreeView_GetChild(tree_, item); child; child = TreeView_GetNextSibling(tree_, child))
      Follow(child);
  }

  HWND tree_;
  std::map<HTREEITEM, bool> seen_;
};

// Posted to the window after a click or key in the tree, once the tree has changed the tick.
constexpr UINT kFollowTicks = WM_APP + 41;

struct Outcome {
  bool done = false;
  bool accepted = false;
  bool whole = false;  // back to the whole mail folder
};

bool AnyTicked(HWND tree, HTREEITEM item) {
  for (; item; item = TreeView_GetNextSibling(tree, item))
    if (TreeView_GetCheckState(tree, item) == 1 || AnyTicked(tree, TreeView_GetChild(tree, item))) return true;
  return false;
}

// Apply takes the ticked folders, so it is offered only while one is ticked.
void EnableApply(ui::Window& window) {
  HWND tree = window.Handle(L"folders_tree");
  ::EnableWindow(window.Handle(L"folders_ok"), AnyTicked(tree, TreeView_GetRoot(tree)));
}

ui::WindowSpec DialogSpec(const lang::Messages& messages, Outcome& outcome, ui::Window*& self) {
  ui::WindowSpec w;
  w.name = kFoldersDialogName;
  w.className = L"Trestore_folders_form";
  w.caption = Message(messages, kFoldersTitle);
  w.width = kWidth;
  w.height = kTreeTop + kTreeHeight + 12 + 26 + kMargin;
  w.background = ui::kWindowColour;
  w.roundedRegion = true;
  w.toolWindow = true;
  ControlSpec title = Text(L"folders_title", kMargin, 12, kWidth - 2 * kMargin, 18, w.caption.c_str());
  title.font.bold = true;
  title.font.italic = true;
  title.font.pixelHeight = 13;
  w.controls.push_back(title);
  ControlSpec hint = Text(L"folders_hint", kMargin, 34, kWidth - 2 * kMargin, 54, Message(messages, kFoldersHint).c_str());
  hint.font.pixelHeight = 12;
  w.controls.push_back(hint);
  ControlSpec tree;
  tree.name = L"folders_tree";
  tree.kind = ControlKind::TreeView;
  tree.left = kMargin;
  tree.top = kTreeTop;
  tree.width = kWidth - 2 * kMargin;
  tree.height = kTreeHeight;
  w.controls.push_back(tree);
  const int buttons = kTreeTop + kTreeHeight + 12;
  ControlSpec ok = Push(L"folders_ok", ControlKind::Button, kWidth - kMargin - 110 - 8 - 130, buttons, 130, 26,
                        Message(messages, kFoldersOk).c_str());
  ok.onClick = [&outcome, &self] {
    if (::IsWindowEnabled(self->Handle(L"folders_ok"))) outcome.done = outcome.accepted = true;
  };
  w.controls.push_back(ok);
  ControlSpec whole = Push(L"folders_whole", ControlKind::Button, kMargin, buttons, 170, 26,
                           Message(messages, kFoldersWhole).c_str());
  whole.onClick = [&outcome] { outcome.done = outcome.accepted = outcome.whole = true; };
  w.controls.push_back(whole);
  ControlSpec cancel = Push(L"folders_cancel", ControlKind::Button, kWidth - kMargin - 110, buttons, 110, 26,
                            Message(messages, kFoldersCancel).c_str());
  cancel.onClick = [&outcome] { outcome.done = true; };
  w.controls.push_back(cancel);
  return w;
}

}  // namespace

std::optional<std::vector<std::wstring>> ChooseMailFolders(HWND owner, const lang::Messages& messages,
                                                           const std::vector<MailFolderNode>& tree,
                                                           const std::vector<std::wstring>& picked) {
  Outcome outcome;
  ui::Window* self = nullptr;
  ui::Window window(DialogSpec(messages, outcome, self));
  self = &window;
  window.onClose = [&outcome] { outcome.done = true; };
  window.Create(owner);
  // The hint is broken at blanks to the window's width.
  {
    const int width = kWidth - 2 * kMargin;
    std::wstring hint, line;
    const std::wstring text = Message(messages, kFoldersHint);
    size_t at = 0;
    while (at <= text.size()) {
      size_t blank = text.find(L' ', at);
      if (blank == std::wstring::npos) blank = text.size();
      const std::wstring word = text.substr(at, blank - at);
      const std::wstring candidate = line.empty() ? word : line + L" " + word;
      if (!line.empty() && window.MeasureText(L"folders_hint", candidate) > width) {
        hint += (hint.empty() ? L"" : L"\r\n") + line;
        line = word;
      } else {
        line = candidate;
      }
      at = blank + 1;
    }
    hint += (hint.empty() ? L"" : L"\r\n") + line;
    window.SetCaption(L"folders_hint", hint);
  }
  HWND treeView = window.Handle(L"folders_tree");
  std::vector<std::wstring> paths;
  Insert(treeView, TVI_ROOT, tree, paths, picked, false);
  // The accounts open, so that their folders show at once.
  for (HTREEITEM item = TreeView_GetRoot(treeView); item; item = TreeView_GetNextSibling(treeView, item))
    TreeView_Expand(treeView, item, TVE_EXPAND);
  TreeView_SelectItem(treeView, TreeView_GetRoot(treeView));
  TickCascade cascade(treeView);
  cascade.Follow();
  EnableApply(window);
  // Going back to the whole mail folder is offered once some folders were chosen.
  window.SetVisible(L"folders_whole", !picked.empty());
  window.onMessage = [&cascade, &window](UINT message, WPARAM, LPARAM) {
    if (message != kFollowTicks) return false;
    cascade.Follow();
    EnableApply(window);
    return true;
  };
  window.SetNotifyHandler(L"folders_tree", [hwnd = window.hwnd()](NMHDR& header) -> std::optional<LRESULT> {
    if (header.code == NM_CLICK || header.code == TVN_KEYDOWN || header.code == TVN_ITEMCHANGED)
      ::PostMessageW(hwnd, kFollowTicks, 0, 0);
    return std::nullopt;
  });

  RECT ownerBounds{};
  ::GetWindowRect(owner, &ownerBounds);
  const int w = window.Scale(kWidth), h = window.Scale(kTreeTop + kTreeHeight + 12 + 26 + kMargin);
  window.SetBounds(ownerBounds.left + (ownerBounds.right - ownerBounds.left - w) / 2,
                   ownerBounds.top + (ownerBounds.bottom - ownerBounds.top - h) / 2, w, h);
  window.ApplyRoundedRegion();

  ::EnableWindow(owner, FALSE);
  ::ShowWindow(window.hwnd(), SW_SHOW);
  ::SetForegroundWindow(window.hwnd());
  ::SetFocus(treeView);
  MSG msg;
  bool quit = false;
  while (!outcome.done) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN) &&
        (msg.hwnd == window.hwnd() || ::IsChild(window.hwnd(), msg.hwnd))) {
      if (msg.wParam == VK_ESCAPE)
        outcome.done = true;
      else if (msg.hwnd == window.Handle(L"folders_cancel") || msg.hwnd == window.Handle(L"folders_whole"))
        ::SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
      else if (::IsWindowEnabled(window.Handle(L"folders_ok")))
        ::SendMessageW(window.Handle(L"folders_ok"), BM_CLICK, 0, 0);
      continue;
    }
    // Tab, the arrow keys and the access keys move between the controls as in any dialog.
    if (ui::HandleDialogKeys(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  std::vector<std::wstring> picks;
  Collect(treeView, TreeView_GetRoot(treeView), paths, picks);
  ::EnableWindow(owner, TRUE);
  ::ShowWindow(window.hwnd(), SW_HIDE);
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));
  if (!outcome.accepted) return std::nullopt;
  if (outcome.whole) return std::vector<std::wstring>{};
  return NormalizedFolderPicks(picks);
}

}  // namespace brv::catalogue
