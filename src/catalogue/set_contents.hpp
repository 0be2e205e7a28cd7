#pragma once
// What a set folder may hold, so that deleting a set can never take anything else with it: a
// catalogue entry can name any folder, and the elevated program would delete it for good.
#include <string>

#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

// A file that a set holds: the description, the archives, the registry export, and the
// temporary names under which this program writes them.
bool IsSetFileName(const std::wstring& name);
// The private folder in which a run exports the registry; a killed run can leave it behind.
bool IsSetFolderName(const std::wstring& name);

struct SetFolderCheck {
  enum class Verdict {
    OnlySet,        // nothing but what a set holds
    Root,           // a drive, a share or no full path at all
    NotNamedBySet,  // the folder's name is not the set's name
    Foreign,        // it holds something that belongs to no set
  };
  Verdict verdict = Verdict::OnlySet;
  std::wstring foreign;  // Foreign: the first such entry, below the folder
  bool Deletable() const { return verdict == Verdict::OnlySet; }
};

SetFolderCheck CheckSetFolder(FolderLister& lister, const std::wstring& folder, const std::wstring& setName);

// The line a deletion question adds: the folder's path and its size; a drive, a share or a
// path without either only by its name.
std::wstring FolderLine(CatalogueDisk& disk, const lang::Messages& messages, const std::wstring& folder);

// Deletes the folder only when CheckSetFolder allows it; otherwise the folder stays and a
// message names it and says why. The catalogue entry is the caller's.
void DeleteSetFolder(CatalogueDisk& disk, lang::Messages& messages, const std::wstring& folder,
                     const std::wstring& setName);

// A set on a drive or share that cannot be reached: says so and is true.
bool RefuseUnavailableSet(CatalogueDisk& disk, lang::Messages& messages, const ListRow& row);

}  // namespace brv::catalogue
