#pragma once
// Moving a folder into the recycle bin only where the bin really keeps it. Where it cannot (a
// network or removable drive, a bin switched off, a folder larger than the bin may hold), the
// shell would delete the folder for good and still report success; such a folder stays where it
// is instead, for the caller to name.
#include <cstdint>
#include <functional>
#include <string>

namespace brv::win {

// What the decision rests on, for one folder.
struct RecycleFacts {
  bool fixedLocalDrive = false;  // a bin exists only on local fixed drives
  bool nukeOnDelete = false;     // the user switched the bin off for the drive
  std::uint64_t binCapacity = 0;  // bytes the bin of the drive may hold
  std::uint64_t folderBytes = 0;
};

// True when the bin takes the folder whole.
bool RecycleBinTakes(const RecycleFacts& facts);

// The facts the system gives for the folder (given without a trailing backslash).
RecycleFacts RecycleFactsFor(const std::wstring& folder);

// Moves the folder and everything in it into the recycle bin, silently, if the bin takes it;
// should the shell still be about to delete anything for good, it asks the user first. True when
// the folder is gone into the bin; false when it is still there, whole or in part.
bool RecycleOrKeep(const std::wstring& folder,
                   const std::function<RecycleFacts(const std::wstring&)>& facts = RecycleFactsFor);

}  // namespace brv::win
