/*
 * Runs the modal dialog in which the user ticks the parts of a set to restore, picks single mail
 * folders and decides between recorded folders and this computer's. ChooseParts builds one
 * PartsWindow, runs its message loop, reads the choice from the controls and only then closes it.
 * The click handlers made in DialogSpec write to a shared Outcome: its flags end the loop, and its
 * callbacks lead back into PartsWindow. Every change of the choice has the describing text made
 * again, and that text decides the size of the window.
 */
#include "restore/win/restore_parts_dialog.hpp"

#include <shellapi.h>

#include <algorithm>

#include "restore/restore_confirmation.hpp"
#include "restore/restore_here.hpp"
#include "restore/restore_messages.hpp"
#include "restore/win/restore_folders_dialog.hpp"
#include "ui/layout_helpers.hpp"
#include "ui/window.hpp"

namespace brv::catalogue {

namespace {

using ui::ControlKind;
using ui::ControlSpec;
using ui::layout::Push;
using ui::layout::Text;

constexpr const lang::Message& kPartsTitle = RestoreMsg(L"PARTS_TITLE");
constexpr const lang::Message& kPartsHeading = RestoreMsg(L"PARTS_HEADING");
constexpr const lang::Message& kPartsOk = RestoreMsg(L"PARTS_OK");
constexpr const lang::Message& kPartsCancel = RestoreMsg(L"PARTS_CANCEL");
constexpr const lang::Message& kPartsElsewhere = RestoreMsg(L"PARTS_ELSEWHERE");
constexpr const lang::Message& kPartsFolders = RestoreMsg(L"PARTS_FOLDERS");
constexpr const lang::Message& kPartsMailOnly = RestoreMsg(L"PARTS_MAIL_ONLY");
constexpr const lang::Message& kPartsHere = RestoreMsg(L"PARTS_HERE");
constexpr const lang::Message& kPartsHereChoose = RestoreMsg(L"PARTS_HERE_CHOOSE");
constexpr int kFoldersButtonWidth = 150;

// Sizes at 96 DPI.
constexpr int kMargin = 16;
constexpr int kLineHeight = 16;
// Bounds of the text column, without the margins: the window is between 380 + 32 = 412 and 640 +
// 32 = 672 wide before scaling.
constexpr int kMinTextWidth = 380;
constexpr int kMaxTextWidth = 640;

// Ties a part to the name of the control that stands for it, for both tables below.
struct PartBox {
  RestorePart part;
  const wchar_t* name;
};
// The order here is the order of the ticks on the screen and of the parts in the finished choice.
constexpr PartBox kBoxes[] = {{RestorePart::Mail, L"part_mail"},
                              {RestorePart::Program, L"part_prog"},
                              {RestorePart::User, L"part_user"},
                              {RestorePart::Registry, L"part_reg"}};
// Beside a part's tick: this computer's folder instead of the recorded one.
constexpr PartBox kHereBoxes[] = {{RestorePart::Mail, L"here_mail"},
                                  {RestorePart::Program, L"here_prog"},
                                  {RestorePart::User, L"here_user"}};

std::wstring Message(const lang::Messages& messages, const lang::Message& text) { return messages.Text(text); }

// Splits at CR LF and keeps empty lines: "a\r\n\r\nb" gives "a", "" and "b", and an empty text
// gives one empty line.
std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find(L"\r\n", from);
    lines.push_back(text.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from));
    if (end == std::wstring::npos) return lines;
    from = end + 2;
  }
}

// Breaks every line at blanks to fit `width`; a word wider than that (a long path) is broken
// where it must be, so nothing is cut off.
std::vector<std::wstring> Wrapped(const ui::Window& window, const std::wstring& label,
                                  const std::vector<std::wstring>& lines, int width) {
  std::vector<std::wstring> out;
  // Measured in the font of the control named by `label`, so the lines fit only when shown in that
  // control.
  auto fits = [&](const std::wstring& s) { return window.MeasureText(label, s) <= width; };
  for (const std::wstring& line : lines) {
    std::wstring current;
    size_t at = 0;
    // The end position itself is let through, so an empty line still makes one pass and comes out
    // as an empty line. For "ab cd" `at` goes 0, 3, 6 and the loop ends, as 6 is past the size of
    // 5.
    while (at <= line.size()) {
      size_t blank = line.find(L' ', at);
      if (blank == std::wstring::npos) blank = line.size();
      std::wstring word = line.substr(at, blank - at);
      std::wstring candidate = current.empty() ? word : current + L" " + word;
      if (fits(candidate)) {
        current = std::move(candidate);
      } else {
        if (!current.empty()) out.push_back(current);
        current.clear();
        while (!fits(word)) {
          // Finds the longest beginning that fits by shortening from the end. At least one
          // character is taken even when that is too wide, so each pass shortens the word and the
          // loop ends.
          size_t keep = word.size();
          while (keep > 1 && !fits(word.substr(0, keep))) --keep;
          out.push_back(word.substr(0, keep));
          word.erase(0, keep);
        }
        // The rest of a broken word opens the next line, and the words after it may still join it
        // there.
        current = word;
      }
      at = blank + 1;
    }
    out.push_back(current);
  }
  return out;
}

// The button to go on is offered only while something is ticked.
void EnableGoingOn(ui::Window* window) {
  // The pointer is null until PartsWindow's constructor has set it; the click handlers hold it by
  // reference.
  if (!window) return;
  bool any = false;
  // A part that is not offered has a hidden tick that is still set, so visibility has to be asked
  // as well, or the buttons would be enabled with nothing to restore.
  for (const PartBox& box : kBoxes) any = any || (window->IsVisible(box.name) && window->Checked(box.name));
  ::EnableWindow(window->Handle(L"parts_ok"), any);
  ::EnableWindow(window->Handle(L"parts_elsewhere"), any);
}

// What the buttons set.
struct Outcome {
  // Ends the message loop. Done without accepted means the dialog was cancelled.
  bool done = false;
  bool accepted = false;
  // Set together with accepted, when the user goes on to restore to another place.
  bool elsewhere = false;
  std::function<void()> chooseFolders;  // the button beside the mail folder's tick
  std::function<void()> choiceChanged;  // a tick has changed
  std::function<void(RestorePart)> hereClicked;  // a tick for this computer's folder
};

// The handlers keep references to `outcome` and `self`, so both must live as long as the window
// made from this description. Positions of 0 and the first size are placeholders: LayOut sets the
// real ones before the window is shown.
ui::WindowSpec DialogSpec(const lang::Messages& messages, Outcome& outcome, ui::Window*& self) {
  ui::WindowSpec w;
  w.name = kPartsDialogName;
  w.className = L"Trestore_parts_form";
  w.caption = Message(messages, kPartsTitle);
  w.width = kMaxTextWidth + 2 * kMargin;
  w.height = 400;
  w.background = ui::kWindowColour;
  w.roundedRegion = true;
  w.toolWindow = true;
  ControlSpec title = Text(L"parts_title", kMargin, 12, kMaxTextWidth, 18, w.caption.c_str());
  title.font.bold = true;
  title.font.italic = true;
  title.font.pixelHeight = 13;
  w.controls.push_back(title);
  ControlSpec text = Text(L"parts_text", kMargin, 38, kMaxTextWidth, kLineHeight, L"");
  text.font.pixelHeight = 12;
  w.controls.push_back(text);
  ControlSpec heading = Text(L"parts_heading", kMargin, 0, kMaxTextWidth, kLineHeight,
                             Message(messages, kPartsHeading).c_str());
  heading.font.bold = true;
  heading.font.pixelHeight = 12;
  w.controls.push_back(heading);
  for (const PartBox& box : kBoxes) {
    ControlSpec tick = Push(box.name, ControlKind::CheckBox, kMargin + 12, 0, kMaxTextWidth - 12, 20,
                            PartName(messages, box.part).c_str());
    // Every part starts ticked, hidden ones too; code that reads the ticks has to check that the
    // part is offered.
    tick.checked = true;
    tick.onClick = [&self, &outcome] {
      EnableGoingOn(self);
      // The callbacks are empty until the constructor has given the ticks their first state, hence
      // the test here and in the handlers below.
      if (outcome.choiceChanged) outcome.choiceChanged();
    };
    w.controls.push_back(tick);
  }
  for (const PartBox& box : kHereBoxes) {
    // The caption is empty here because it names a folder; CaptionHere fills it in.
    ControlSpec tick = Push(box.name, ControlKind::CheckBox, kMargin + 30, 0, kMaxTextWidth - 30, 20, L"");
    tick.font.pixelHeight = 12;
    tick.onClick = [&outcome, part = box.part] {
      if (outcome.hereClicked) outcome.hereClicked(part);
    };
    w.controls.push_back(tick);
  }
  ControlSpec folders = Push(L"parts_mail_folders", ControlKind::Button, 0, 0, kFoldersButtonWidth, 24,
                             Message(messages, kPartsFolders).c_str());
  folders.onClick = [&outcome] {
    if (outcome.chooseFolders) outcome.chooseFolders();
  };
  w.controls.push_back(folders);
  ControlSpec only = Text(L"parts_mail_only", 0, 0, kMaxTextWidth, kLineHeight, L"");
  only.font.pixelHeight = 12;
  w.controls.push_back(only);
  ControlSpec ok = Push(L"parts_ok", ControlKind::Button, 0, 0, 130, 26, Message(messages, kPartsOk).c_str());
  ok.onClick = [&outcome, &self] {
    // PressKey sends Enter to this button without asking whether it is enabled, so that is checked
    // here.
    if (::IsWindowEnabled(self->Handle(L"parts_ok"))) outcome.done = outcome.accepted = true;
  };
  w.controls.push_back(ok);
  ControlSpec elsewhere = Push(L"parts_elsewhere", ControlKind::Button, kMargin, 0, 150, 26,
                               Message(messages, kPartsElsewhere).c_str());
  elsewhere.onClick = [&outcome, &self] {
    if (::IsWindowEnabled(self->Handle(L"parts_elsewhere"))) outcome.done = outcome.accepted = outcome.elsewhere = true;
  };
  w.controls.push_back(elsewhere);
  ControlSpec cancel = Push(L"parts_cancel", ControlKind::Button, 0, 0, 110, 26,
                            Message(messages, kPartsCancel).c_str());
  cancel.onClick = [&outcome] { outcome.done = true; };
  w.controls.push_back(cancel);
  return w;
}

// The name of the tick for this computer's folder, or null for a part that has none, such as
// Registry.
const wchar_t* HereBox(RestorePart part) {
  for (const PartBox& box : kHereBoxes)
    if (box.part == part) return box.name;
  return nullptr;
}

// One showing of the dialog: its window, the parts it offers and what the user has chosen so far.
class PartsWindow {
 public:
  PartsWindow(HWND owner, const lang::Messages& messages, const RestoreConfirmation::Describe& describe,
              const std::vector<RestorePart>& offered, const std::function<std::vector<MailFolderNode>()>& readTree,
              const std::vector<HereOffer>& hereOffers,
              const std::function<std::optional<std::wstring>()>& choosePlace, bool foldersOffered)
      : owner_(owner), messages_(messages), describe_(describe), offered_(offered), readTree_(readTree),
        choosePlace_(choosePlace), foldersOffered_(foldersOffered), window_(DialogSpec(messages, outcome_, self_)) {
    // Set before the window is created, so that no handler can run with a null pointer. LayOut
    // comes last, because it reads the ticks and the offers settled above it.
    self_ = &window_;
    window_.onClose = [this] { outcome_.done = true; };
    window_.Create(owner_);
    window_.SetVisible(L"parts_mail_folders", foldersOffered_);
    window_.SetVisible(L"parts_mail_only", foldersOffered_);
    for (const PartBox& box : kBoxes) window_.SetVisible(box.name, IsOffered(box.part));
    ShowHereTicks(hereOffers);
    outcome_.choiceChanged = [this] { LayOut(); };
    outcome_.hereClicked = [this](RestorePart part) { HereClicked(part); };
    outcome_.chooseFolders = [this] { ChooseFolders(); };
    LayOut();
  }

  bool Accepted() const { return outcome_.accepted; }
  bool Elsewhere() const { return outcome_.elsewhere; }

  // Reads the choice from the controls as they stand. LayOut uses it for the text at every change
  // and ChooseParts for the result, where `elsewhere` is added.
  PartsChoice Current() {
    PartsChoice choice;
    choice.mailFolders = mailFolders_;
    // The part's own tick is not asked here, so `here` can name a part that is missing from
    // `parts`. An entry whose folder is still unknown is left out.
    for (const PartTarget& target : hereFolders_)
      if (HasHere(target.part) && !target.folder.empty() && window_.Checked(HereBox(target.part)))
        choice.here.push_back(target);
    for (const PartBox& box : kBoxes)
      if (IsOffered(box.part) && window_.Checked(box.name)) choice.parts.push_back(box.part);
    return choice;
  }

  // Modal over the owner until a button, Escape or Enter ends it; the exit code when the
  // program was asked to quit meanwhile.
  std::optional<int> RunUntilDone() {
    ::EnableWindow(owner_, FALSE);
    ::ShowWindow(window_.hwnd(), SW_SHOW);
    ::SetForegroundWindow(window_.hwnd());
    ::SetFocus(window_.Handle(L"parts_ok"));
    MSG msg;
    while (!outcome_.done) {
      const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
      // GetMessage gives 0 for a quit, whose exit code is handed on, and -1 for an error, which
      // ends the loop without one. Either way accepted is still false, so nothing is restored.
      if (got <= 0) return got == 0 ? std::optional<int>(static_cast<int>(msg.wParam)) : std::nullopt;
      // Escape and Enter are taken before the dialog keys are handled, and only when meant for
      // this window or a control in it.
      if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN) &&
          (msg.hwnd == window_.hwnd() || ::IsChild(window_.hwnd(), msg.hwnd))) {
        PressKey(msg);
        continue;
      }
      // Tab, the arrow keys and the access keys move between the controls as in any dialog.
      if (ui::HandleDialogKeys(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    return std::nullopt;
  }

  // The owner comes back before the dialog goes, so it gets the activation.
  void Close() {
    ::EnableWindow(owner_, TRUE);
    ::ShowWindow(window_.hwnd(), SW_HIDE);
  }

 private:
  bool IsOffered(RestorePart part) const { return std::find(offered_.begin(), offered_.end(), part) != offered_.end(); }

  // True also when the folder of the entry is still empty: the tick is then shown and asks for a
  // place.
  bool HasHere(RestorePart part) const {
    return IsOffered(part) && std::any_of(hereFolders_.begin(), hereFolders_.end(),
                                          [part](const PartTarget& target) { return target.part == part; });
  }

  void CaptionHere(const PartTarget& target) {
    std::wstring line = Message(messages_, kPartsHere);
    // Only the first %s is replaced, and a text without one is shown as it is.
    if (const size_t at = line.find(L"%s"); at != std::wstring::npos) line.replace(at, 2, target.folder);
    window_.SetCaption(HereBox(target.part), target.folder.empty() ? Message(messages_, kPartsHereChoose) : line);
  }

  // This computer's folder of each part that has an offer, once known; preselected for a set
  // from elsewhere.
  void ShowHereTicks(const std::vector<HereOffer>& hereOffers) {
    // Offers for parts that are not offered are kept too; HasHere filters them out wherever the
    // list is used.
    for (const HereOffer& offer : hereOffers) hereFolders_.push_back({offer.part, offer.here});
    const std::vector<PartTarget> preselected = PreselectedHere(hereOffers);
    for (const PartBox& box : kHereBoxes) window_.SetVisible(box.name, HasHere(box.part));
    for (const PartTarget& target : hereFolders_) {
      if (!HasHere(target.part)) continue;
      CaptionHere(target);
      window_.SetChecked(HereBox(target.part), std::any_of(preselected.begin(), preselected.end(),
                                                           [&](const PartTarget& p) { return p.part == target.part; }));
    }
  }

  // A part without a folder here asks for its place when it is ticked.
  void HereClicked(RestorePart part) {
    for (PartTarget& target : hereFolders_) {
      if (target.part != part) continue;
      if (window_.Checked(HereBox(part)) && target.folder.empty()) {
        // Without a chosen place, or with nothing to choose one with, the tick is taken off again,
        // so a set tick has a folder behind it.
        const std::optional<std::wstring> place = choosePlace_ ? choosePlace_() : std::nullopt;
        if (!place) {
          window_.SetChecked(HereBox(part), false);
        } else {
          // The place stays after the tick is taken off, so ticking again does not ask a second
          // time.
          target.folder = *place;
          CaptionHere(target);
        }
      }
    }
    LayOut();
  }

  // Escape stops; Enter presses the focused button, or the one to go on.
  void PressKey(const MSG& msg) {
    if (msg.wParam == VK_ESCAPE) {
      outcome_.done = true;
      return;
    }
    HWND pressed = window_.Handle(L"parts_ok");
    // Only these two buttons take Enter for themselves. With the focus on a tick or on the mail
    // folders' button, Enter goes to parts_ok.
    for (const wchar_t* button : {L"parts_elsewhere", L"parts_cancel"})
      if (msg.hwnd == window_.Handle(button)) pressed = msg.hwnd;
    ::SendMessageW(pressed, BM_CLICK, 0, 0);
  }

  // The text decides the size: its widest line within bounds, every line shown whole. It is
  // made again from every change of the choice, and the window keeps its place.
  void LayOut() {
    const std::vector<std::wstring> lines = Lines(describe_(Current()));
    int widest = kMinTextWidth;
    // The 4 is slack, so that the widest line is not broken by its own measure. A widest line of
    // 500 gives a column of 504; one of 300 gives 380, and one of 900 gives 640 and is wrapped.
    for (const std::wstring& line : lines) widest = std::max(widest, window_.MeasureText(L"parts_text", line) + 4);
    const int width = std::min(widest, kMaxTextWidth);
    const std::vector<std::wstring> shown = Wrapped(window_, L"parts_text", lines, width);
    std::wstring joined;
    for (size_t i = 0; i < shown.size(); ++i) joined += (i ? L"\r\n" : L"") + shown[i];
    window_.SetCaption(L"parts_text", joined);
    const int height = PlaceControls(width, static_cast<int>(shown.size()));
    Place(width + 2 * kMargin, height);
  }

  // Below the text of `textLines` lines: the heading, the ticks and the buttons; the dialog's
  // height.
  int PlaceControls(int width, int textLines) {
    // The same top as the text has in DialogSpec. With three lines of text the heading lands at 38
    // + 48 + 12 = 98 and the first tick at 118. Two plain ticks then put the buttons at 118 + 44 +
    // 12 = 174, and the height is 174 + 26 + 16 = 216.
    int y = 38;
    window_.MoveControl(L"parts_text", kMargin, y, width, textLines * kLineHeight);
    y += textLines * kLineHeight + 12;
    window_.MoveControl(L"parts_heading", kMargin, y, width, kLineHeight);
    y += kLineHeight + 4;
    for (const PartBox& box : kBoxes) {
      if (!IsOffered(box.part)) continue;
      if (box.part == RestorePart::Mail && foldersOffered_) {
        window_.MoveControl(box.name, kMargin + 12, y, width - 12 - kFoldersButtonWidth - 8, 20);
        // The button is 4 higher than the tick, so it starts 2 above it to share its middle.
        window_.MoveControl(L"parts_mail_folders", kMargin + width - kFoldersButtonWidth, y - 2, kFoldersButtonWidth, 24);
        y += 24;
        // This line keeps its room while it is empty, so picking folders does not push the ticks
        // below it down.
        window_.MoveControl(L"parts_mail_only", kMargin + 30, y, width - 30, kLineHeight);
        y += kLineHeight + 4;
      } else {
        window_.MoveControl(box.name, kMargin + 12, y, width - 12, 20);
        y += 22;
      }
      // The tick for this computer's folder goes directly under its part, indented further.
      if (HasHere(box.part)) {
        window_.MoveControl(HereBox(box.part), kMargin + 30, y, width - 30, 20);
        y += 22;
      }
    }
    y += 12;
    const int dialogWidth = width + 2 * kMargin;
    window_.MoveControl(L"parts_cancel", dialogWidth - kMargin - 110, y, 110, 26);
    window_.MoveControl(L"parts_ok", dialogWidth - kMargin - 110 - 8 - 130, y, 130, 26);
    window_.MoveControl(L"parts_elsewhere", kMargin, y, 150, 26);
    return y + 26 + kMargin;
  }

  // At first centred on the owner, in device pixels; afterwards where it is.
  void Place(int dialogWidth, int dialogHeight) {
    const int w = window_.Scale(dialogWidth), h = window_.Scale(dialogHeight);
    RECT at = window_.Bounds();
    // Centred only once, since LayOut comes here at every change and would otherwise pull back a
    // window the user has moved. For an owner from 100 to 1100 and a width of 536, the left edge
    // is 100 + 464 / 2 = 332.
    if (!placed_) {
      RECT owner{};
      ::GetWindowRect(owner_, &owner);
      at.left = owner.left + (owner.right - owner.left - w) / 2;
      at.top = owner.top + (owner.bottom - owner.top - h) / 2;
      placed_ = true;
    }
    window_.SetBounds(at.left, at.top, w, h);
    // The region is made for the window's size, so it follows every SetBounds.
    window_.ApplyRoundedRegion();
    ::RedrawWindow(window_.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }

  // The button beside the mail's tick: the tree of the archive's folders, read once.
  void ChooseFolders() {
    // The button is visible only when there is a function to read the tree with, so it can be
    // called here. The result is kept for later clicks.
    if (!tree_) tree_ = readTree_();
    // This runs a message loop of its own inside RunUntilDone's. A quit that arrives there is
    // posted again, so this dialog ends too.
    std::optional<std::vector<std::wstring>> picked = ChooseMailFolders(window_.hwnd(), messages_, *tree_, mailFolders_);
    // No value means the choice was left as it was, while an empty list means the whole mail
    // folder, which is a change.
    if (!picked) return;
    // Needs the earlier pick as well as the new one, so it has to come before mailFolders_ is
    // overwritten.
    const std::vector<RestorePart> ticks = TicksAfterFolderPick(Current().parts, mailFolders_, *picked);
    for (const PartBox& box : kBoxes)
      if (IsOffered(box.part)) window_.SetChecked(box.name, std::find(ticks.begin(), ticks.end(), box.part) != ticks.end());
    mailFolders_ = std::move(*picked);
    std::wstring line = Message(messages_, kPartsMailOnly);
    if (const size_t at = line.find(L"%s"); at != std::wstring::npos) line.replace(at, 2, NamedFolders(mailFolders_, messages_));
    window_.SetCaption(L"parts_mail_only", mailFolders_.empty() ? L"" : line);
    // Restoring some of the mail still restores the mail.
    if (!mailFolders_.empty()) window_.SetChecked(L"part_mail", true);
    // The ticks were set in code, so the two steps that follow a click on a tick are done here.
    EnableGoingOn(&window_);
    LayOut();
  }

  // The references below point to what the constructor was given and are not copies, so those
  // objects must outlive this one.
  HWND owner_;
  const lang::Messages& messages_;
  const RestoreConfirmation::Describe& describe_;
  const std::vector<RestorePart>& offered_;
  const std::function<std::vector<MailFolderNode>()>& readTree_;
  const std::function<std::optional<std::wstring>()>& choosePlace_;
  const bool foldersOffered_;
  // Outcome and pointer must stay declared before the window: members are built in this order, and
  // building the window hands references to both to its handlers.
  Outcome outcome_;
  ui::Window* self_ = nullptr;
  ui::Window window_;
  // One entry for each offer; the folder is empty until it is known or chosen.
  std::vector<PartTarget> hereFolders_;
  // Empty means the whole mail folder.
  std::vector<std::wstring> mailFolders_;
  std::optional<std::vector<MailFolderNode>> tree_;
  bool placed_ = false;
};

}  // namespace

std::optional<PartsChoice> RestorePartsDialog::ChooseParts(const Describe& describe,
                                                           const std::vector<RestorePart>& offered) {
  // The mail's folders can be chosen only when the set has a mail archive to read them from.
  const bool foldersOffered =
      readTree_ && std::find(offered.begin(), offered.end(), RestorePart::Mail) != offered.end();
  PartsWindow dialog(owner_, messages_, describe, offered, readTree_, hereOffers_, choosePlace_, foldersOffered);
  const std::optional<int> quit = dialog.RunUntilDone();
  // These belong to one showing and are dropped so that the next set does not inherit them. The
  // dialog still refers to two of them, but neither Current nor Close uses them.
  readTree_ = nullptr;
  hereOffers_.clear();
  choosePlace_ = nullptr;
  // Read before Close while the controls still hold the ticks, and also after a cancel, where it
  // is thrown away below.
  PartsChoice chosen = dialog.Current();
  chosen.elsewhere = dialog.Elsewhere();
  dialog.Close();
  // The dialog's loop has taken the quit message out of the queue, so it is posted again for the
  // loop outside.
  if (quit) ::PostQuitMessage(*quit);
  if (!dialog.Accepted()) return std::nullopt;
  return chosen;
}

// A failure is not reported to the caller; owner_ is the parent of any message the system shows.
void RestorePartsDialog::OpenFolder(const std::wstring& folder) {
  ::ShellExecuteW(owner_, L"explore", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace brv::catalogue
