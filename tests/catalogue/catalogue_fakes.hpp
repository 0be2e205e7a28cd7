#pragma once
// Stand-ins for the catalogue's ports: a catalogue in memory, a disk of named folders and
// files, message boxes with scripted answers and a folder dialog with scripted choices.
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue::test {

class FakeStore : public CatalogueStore {
 public:
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  int reads = 0;

  std::vector<std::pair<std::wstring, std::wstring>> Entries() override {
    ++reads;
    return entries;
  }
  void Write(const std::wstring& name, const std::wstring& folder) override {
    for (auto& entry : entries)
      if (entry.first == name) {
        entry.second = folder;
        return;
      }
    entries.emplace_back(name, folder);
  }
  void Remove(const std::wstring& name) override {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; }),
                  entries.end());
  }
};

// Folders are named without a trailing backslash; List takes them with one.
class FakeDisk : public CatalogueDisk {
 public:
  std::map<std::wstring, std::vector<FolderEntry>> folders;
  std::set<std::wstring> files;
  std::map<std::wstring, std::map<std::wstring, std::wstring>> descriptions;  // file -> key -> value
  std::vector<std::wstring> deleted;
  std::map<std::wstring, int> listings;
  std::set<std::wstring> offline;  // volume roots ("E:\\") that cannot be reached

  // A set folder with a description holding `keys`, and files of the given sizes.
  void AddSet(const std::wstring& folder, std::map<std::wstring, std::wstring> keys,
              std::vector<FolderEntry> entries = {}) {
    entries.push_back({L"bck_info.dat", false, 40});
    folders[folder] = entries;
    files.insert(folder + L"\\bck_info.dat");
    descriptions[folder + L"\\bck_info.dat"] = std::move(keys);
  }

  std::vector<FolderEntry> List(const std::wstring& folder) override {
    ++listings[folder];
    auto it = folders.find(WithoutTrailingBackslash(folder));
    return it == folders.end() ? std::vector<FolderEntry>{} : it->second;
  }
  bool FolderExists(const std::wstring& f) override { return folders.count(WithoutTrailingBackslash(f)) > 0; }
  bool FileExists(const std::wstring& p) override { return files.count(p) > 0; }
  std::optional<std::wstring> DescriptionValue(const std::wstring& file, const std::wstring& key) override {
    auto it = descriptions.find(file);
    if (it == descriptions.end()) return std::nullopt;
    auto value = it->second.find(key);
    if (value == it->second.end()) return std::nullopt;
    return value->second;
  }
  void DeleteFolder(const std::wstring& f) override { deleted.push_back(f); }
  bool VolumeReachable(const std::wstring& root) override { return offline.count(root) == 0; }
};

// A whole set as a backup of the mail folder leaves it: description, archive and registry
// export, with `extra` entries beside them.
inline void AddCompleteSet(FakeDisk& disk, const std::wstring& folder, std::vector<FolderEntry> extra = {}) {
  extra.push_back({L"TB_Mails.zip", false, 1000});
  extra.push_back({L"TheBat!.reg", false, 24});
  disk.AddSet(folder, {{L"TB_Mail_Dir", L"C:\\Mail\\"}, {L"TB_Reg", L"TheBat!.reg"}}, extra);
  disk.files.insert(folder + L"\\TB_Mails.zip");
  disk.files.insert(folder + L"\\TheBat!.reg");
}

class FakeMessages : public lang::Messages {
 public:
  std::map<std::wstring, std::wstring> language;  // id -> text of the current language file
  std::vector<std::wstring> shown;
  std::vector<std::wstring> asked;
  std::deque<bool> answers;  // a question without a scripted answer gets Yes

  std::wstring Text(const lang::Message& message) const override {
    const std::wstring id = message.id, builtIn = message.german;
    auto it = language.find(id);
    return it == language.end() ? builtIn : it->second;
  }
  void Show(const std::wstring& text) override { shown.push_back(text); }
  bool Ask(const std::wstring& text) override {
    asked.push_back(text);
    if (answers.empty()) return true;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class FakeChooser : public FolderChooser {
 public:
  std::deque<std::optional<Choice>> choices;  // nullopt: the user cancels
  std::wstring statusLine, folder;
  int shown = 0;

  void SetStatusLine(const std::wstring& text) override { statusLine = text; }
  void SetFolder(const std::wstring& f) override { folder = f; }
  std::optional<Choice> Choose() override {
    ++shown;
    if (choices.empty()) return std::nullopt;
    auto choice = choices.front();
    choices.pop_front();
    return choice;
  }
};

}  // namespace brv::catalogue::test
