#pragma once
// The access a folder gets that the elevated restore has created, so that the user's own The Bat!,
// run without administrator rights, can write its mail base into it.
#include <string>

namespace brv::catalogue {

enum class CreatedFolderAccess {
  Inherited,      // inside the user's profile: what the profile gives, which is the user's
  UserMayModify,  // elsewhere the parent may let users only read (Program Files): modify rights
                  // for this user on the folder and all it holds, beside what it inherits
};

// `userProfile` empty: not known, so the user gets the rights explicitly.
CreatedFolderAccess AccessForCreatedFolder(const std::wstring& folder, const std::wstring& userProfile);

}  // namespace brv::catalogue
