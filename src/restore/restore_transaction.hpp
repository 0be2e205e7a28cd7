#pragma once
// The restore's changes on disk as one transaction: every step is unpacked into a fresh staging
// folder beside its target first; only when all are complete are they swapped in, and a swap
// that fails part-way is put back. The folders the user has now are never lost on the way.
#include <string>
#include <vector>

#include "restore/restore_journal.hpp"
#include "restore/restore_plan.hpp"

namespace brv::catalogue {

inline constexpr wchar_t kStagingSuffix[] = L".brv-restore";
inline constexpr wchar_t kPreviousSuffix[] = L".brv-previous";

// Whether anything has the name: a file, a folder or a link, also one that leads nowhere.
bool NameTaken(RestoreDisk& disk, const std::wstring& path);
// "<base><suffix>", or with "-1", "-2" ... when that name is taken.
std::wstring FreeSibling(RestoreDisk& disk, const std::wstring& base, const std::wstring& suffix);
// The names, relative to both folders, that a merge of `staging` into `target` moves in: what
// the target lacks, or has as a file or link, goes whole; folders both have are entered.
std::vector<std::wstring> PlanMerge(RestoreDisk& disk, const std::wstring& staging, const std::wstring& target);
// Chooses, against the disk as it is now, how staged content goes into its target: replaced
// whole or merged, where the present content goes aside and, for a merge, what moves in.
JournalStep PrepareStep(RestoreDisk& disk, const std::wstring& target, const std::wstring& staging,
                        bool replacesFolder);
// Removes the folder and the empty folders below it; files and links stay, and so do the
// folders that hold them.
void RemoveEmptyFolders(RestoreDisk& disk, const std::wstring& folder);

class RestoreTransaction {
 public:
  enum class StageOutcome { Staged, Cancelled, Failed };
  enum class SwapOutcome { Swapped, PutBack, NotPutBack };

  // `journal`, when given, records every step before the folders change and is removed when
  // the restore has ended either way.
  RestoreTransaction(RestoreDisk& disk, RestoreArchives& archives, const lang::Messages& messages,
                     JournalStore* journal = nullptr)
      : disk_(disk), archives_(archives), messages_(messages), journal_(journal) {}
  // Staging folders that were not swapped in are deleted.
  ~RestoreTransaction();
  RestoreTransaction(const RestoreTransaction&) = delete;
  RestoreTransaction& operator=(const RestoreTransaction&) = delete;

  // Unpacks every step that has an archive, in order; stops at the first cancel or failure.
  // On failure, `message` tells the user which step failed and why.
  StageOutcome Stage(const std::vector<RestoreStep>& steps, std::wstring& message);
  // Puts every staged copy in place of its target. On failure, everything moved so far is put
  // back, and `message` says so, naming the folders when even that failed.
  SwapOutcome Swap(std::wstring& message);
  // After a swap: the previous contents go to the recycle bin. Returns a line for each one that
  // stayed where the swap put it.
  std::vector<std::wstring> DisposePrevious();

 private:
  struct Move {
    std::wstring from, to;
    bool previous = false;  // moves the user's present content aside
  };
  struct StagedStep {
    const RestoreStep* step = nullptr;
    std::wstring target;   // without a trailing backslash
    std::wstring staging;  // the fresh folder it was unpacked into
    std::wstring previous;  // where the present content goes; chosen before the swap
    bool targetExisted = false;
    bool merges = false;
    bool prepared = false;               // its names are chosen and in the journal
    std::vector<std::wstring> mergePlan;  // what moves in, relative to staging and target
    std::vector<Move> moves;
  };

  std::wstring StagingBase(const RestoreStep& step, const std::vector<RestoreStep>& steps) const;
  bool SwapStep(StagedStep& staged, std::wstring& failure);
  bool MergeFolder(StagedStep& staged, std::wstring& failure);
  // Moves `path` into the previous-content folder; `aside` receives where it went.
  bool MoveAside(StagedStep& staged, const std::wstring& path, const std::wstring& relative, std::wstring& aside,
                 std::wstring& failure);
  // Moves staged content into place and gives it the access of `replaced` (empty for nothing).
  bool MoveIn(StagedStep& staged, const std::wstring& from, const std::wstring& to, const std::wstring& replaced,
              std::wstring& failure);
  bool RenameRecorded(StagedStep& staged, const std::wstring& from, const std::wstring& to, bool previous,
                      std::wstring& failure);
  // Chooses the step's names against the disk as the steps before it left it.
  void Prepare(StagedStep& staged);
  bool WriteJournal(RestoreJournal::Phase phase);
  void RemoveJournal();
  // Undoes the moves of every step in reverse; returns the lines for moves that stayed.
  std::vector<std::wstring> PutBack();
  void DiscardStaging();

  RestoreDisk& disk_;
  RestoreArchives& archives_;
  const lang::Messages& messages_;
  JournalStore* journal_;
  std::vector<StagedStep> staged_;
  bool swapped_ = false;
};

}  // namespace brv::catalogue
