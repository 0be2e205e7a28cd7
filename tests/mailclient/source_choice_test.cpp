#include "mailclient/source_choice.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace brv::mailclient {
namespace {

// Plays back the user's answers and records the ids of the messages the window was asked to show.
class ScriptedDialogs final : public SourceDialogs, public lang::Messages {
 public:
  // Used from the front, one per dialog; file and folder dialogs draw on the same queue.
  std::deque<std::optional<std::wstring>> answers;
  std::vector<std::wstring> messages;
  std::vector<std::optional<std::wstring>> startFolders;
  int dialogsShown = 0;

  std::optional<std::wstring> OpenProgramFile() override { return Next(); }
  std::optional<std::wstring> ChooseFolder(const std::optional<std::wstring>& startFolder) override {
    startFolders.push_back(startFolder);
    return Next();
  }
  std::wstring Text(const lang::Message& message) const override { return message.id; }
  void Show(const std::wstring& text) override { messages.push_back(text); }
  bool Ask(const std::wstring& text) override {
    ADD_FAILURE() << "a choice of sources asks nothing";
    messages.push_back(text);
    return false;
  }

 private:
  std::optional<std::wstring> Next() {
    ++dialogsShown;
    // An exhausted queue acts as cancel, so a loop that asks more often than scripted still ends.
    // The counter is raised first and therefore shows the extra dialog.
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

using Messages = std::vector<std::wstring>;

TEST(ChooseProgramFolder, AsksAgainAfterAWrongFileUntilAGoodOneOrCancel) {
  struct Case {
    std::deque<std::optional<std::wstring>> answers;
    std::optional<std::wstring> folder;
    Messages messages;
    int dialogs;
  };
  const Case cases[] = {
      {{L"C:\\Program Files\\The Bat!\\TheBat64.EXE"}, L"C:\\Program Files\\The Bat!", {}, 1},
      {{L"C:\\TB\\thebat_old.exe", L"C:\\TB\\thebat.exe"}, L"C:\\TB", {L"MSG_30"}, 2},
      {{L"C:\\TB\\thebat_old.exe", std::nullopt}, std::nullopt, {L"MSG_30"}, 2},
      {{std::nullopt}, std::nullopt, {}, 1},
  };
  for (const auto& c : cases) {
    ScriptedDialogs dialogs;
    dialogs.answers = c.answers;
    EXPECT_EQ(ChooseProgramFolder(dialogs, dialogs), c.folder);
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_EQ(dialogs.dialogsShown, c.dialogs);
  }
}

TEST(ChooseMailFolder, WantsOneMarkerFileAndAsksAgainWithoutOne) {
  const std::set<std::wstring> files = {L"D:\\Mail\\AccOrder.CFG"};
  const auto exists = [&](const std::wstring& path) { return files.count(path) > 0; };
  struct Case {
    std::deque<std::optional<std::wstring>> answers;
    std::optional<std::wstring> folder;
    Messages messages;
  };
  const Case cases[] = {
      {{L"D:\\Mail"}, L"D:\\Mail\\", {}},
      {{L"D:\\Other", L"D:\\Mail\\"}, L"D:\\Mail\\", {L"MSG_31"}},
      {{L"D:\\Other", std::nullopt}, std::nullopt, {L"MSG_31"}},
  };
  for (const auto& c : cases) {
    ScriptedDialogs dialogs;
    dialogs.answers = c.answers;
    EXPECT_EQ(ChooseMailFolder(dialogs, dialogs, exists), c.folder);
    EXPECT_EQ(dialogs.messages, c.messages);
  }
}

TEST(ChooseVariableFolder, WarnsFirstAndStartsAtTheShownFolderOnlyWhenItExists) {
  const std::set<std::wstring> folders = {L"E:\\Plugins", L"E:\\Plugins\\", L"E:\\Other"};
  const auto exists = [&](const std::wstring& path) { return folders.count(path) > 0; };

  ScriptedDialogs chosen;
  chosen.answers = {L"E:\\Gone", L"E:\\Other"};
  EXPECT_EQ(ChooseVariableFolder(chosen, chosen, L"E:\\Plugins\\", exists), L"E:\\Other\\");
  EXPECT_EQ(chosen.messages, (Messages{L"MSG_12", L"MSG_12"}));
  EXPECT_EQ(chosen.startFolders.front(), L"E:\\Plugins\\");

  // A shortened caption names no folder: the dialog keeps its own last folder.
  ScriptedDialogs shortened;
  EXPECT_EQ(ChooseVariableFolder(shortened, shortened, L"E:\\...\\Plugins\\", exists), std::nullopt);
  EXPECT_EQ(shortened.startFolders, (std::vector<std::optional<std::wstring>>{std::nullopt}));
  EXPECT_EQ(shortened.messages, Messages{L"MSG_12"});
}

}  // namespace
}  // namespace brv::mailclient
