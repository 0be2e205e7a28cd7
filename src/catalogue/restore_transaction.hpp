#pragma once
// The restore's changes on disk as one transaction: every step is unpacked into a fresh staging
// folder beside its target first; only when all are complete are they swapped in, and a swap
// that fails part-way is put back. The folders the user has now are never lost on the way.
#include <string>
#include <vector>

#include "catalogue/restore_plan.hpp"

namespace brv::catalogue {

inline constexpr wchar_t kStagingSuffix[] = L".brv-restore";
inline constexpr wchar_t kPreviousSuffix[] = L".brv-previous";

class RestoreTransaction {
 public:
  enum class StageOutcome { Staged, Cancelled, Failed };
  enum class SwapOutcome { Swapped, PutBack, NotPutBack };

  RestoreTransaction(RestoreDisk& disk, RestoreArchives& archives, const CatalogueMessages& messages)
      : disk_(disk), archives_(archives), messages_(messages) {}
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
    std::wstring previous;  // where the present content went, once swapped
    std::vector<Move> moves;
  };

  std::wstring StagingBase(const RestoreStep& step, const std::vector<RestoreStep>& steps) const;
  bool SwapStep(StagedStep& staged, std::wstring& failure);
  bool MergeFolder(StagedStep& staged, const std::wstring& from, const std::wstring& to,
                   const std::wstring& relative, std::wstring& failure);
  bool MoveAside(StagedStep& staged, const std::wstring& path, const std::wstring& relative, std::wstring& failure);
  bool RenameRecorded(StagedStep& staged, const std::wstring& from, const std::wstring& to, bool previous,
                      std::wstring& failure);
  std::wstring FreeSibling(const std::wstring& base, const std::wstring& suffix) const;
  // Undoes the moves of every step in reverse; returns the lines for moves that stayed.
  std::vector<std::wstring> PutBack();
  void DiscardStaging();
  void RemoveEmptyTree(const std::wstring& folder);

  RestoreDisk& disk_;
  RestoreArchives& archives_;
  const CatalogueMessages& messages_;
  std::vector<StagedStep> staged_;
  bool swapped_ = false;
};

}  // namespace brv::catalogue
