#pragma once
// What a restore is about to do to the folders on disk, written before it changes any of them,
// so that a restore cut short (a crash, a kill, a power cut) is found and finished or undone at
// the next start. The journal is a small INI file beside the settings file.
#include <optional>
#include <string>
#include <vector>

namespace brv {
class FileStore;
}

namespace brv::catalogue {

inline constexpr wchar_t kJournalFileName[] = L"brv_restore.dat";

struct JournalStep {
  std::wstring target;    // without a trailing backslash
  std::wstring staging;   // the folder the archive is unpacked into
  std::wstring previous;  // where the present content goes; may not exist yet
  bool replaces = true;   // false: the staged content is merged into the target
  bool targetExisted = false;
  bool prepared = false;  // the names above are chosen; before that the step has not begun
  // Merged steps: the names, relative to staging and target, that move into the target.
  std::vector<std::wstring> moves;
};

struct RestoreJournal {
  enum class Phase { Unpacking, Swapping };
  Phase phase = Phase::Unpacking;
  std::vector<JournalStep> steps;
};

std::string FormatJournal(const RestoreJournal& journal);
// Nullopt for a text that is no journal or names folders a restore never uses: a journal is
// read by the elevated program and must not be able to send it elsewhere.
std::optional<RestoreJournal> ParseJournal(const std::string& bytes);

// Where the journal lives, as the restore and the start-up see it.
class JournalStore {
 public:
  virtual ~JournalStore() = default;
  // Replaces the journal in one step; false when it could not be written.
  virtual bool Write(const RestoreJournal& journal) = 0;
  // The journal text, nullopt when there is none.
  virtual std::optional<std::string> Read() = 0;
  virtual void Remove() = 0;
};

// The journal as a file, written through `files` (temporary file, then a rename).
class FileJournalStore : public JournalStore {
 public:
  FileJournalStore(FileStore& files, std::wstring path) : files_(files), path_(std::move(path)) {}
  bool Write(const RestoreJournal& journal) override;
  std::optional<std::string> Read() override;
  void Remove() override;

 private:
  FileStore& files_;
  std::wstring path_;
};

}  // namespace brv::catalogue
