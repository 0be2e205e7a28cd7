#include "restore/created_folder_access.hpp"

#include "common/path_rules.hpp"

namespace brv::catalogue {

CreatedFolderAccess AccessForCreatedFolder(const std::wstring& folder, const std::wstring& userProfile) {
  if (!userProfile.empty() && IsFullPath(userProfile) && IsSameOrInside(folder, userProfile))
    return CreatedFolderAccess::Inherited;
  return CreatedFolderAccess::UserMayModify;
}

}  // namespace brv::catalogue
