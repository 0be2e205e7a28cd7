#pragma once
// The size of a source folder from its listing alone, for the estimate before a run: no file
// is opened, so even a large mail store costs one pass over its folders.
#include <cstdint>
#include <string>

#include "zip/file_system.hpp"

namespace brv::backup {

// Every file below `folder`, as the archive takes them in: links to folders are not followed,
// and folders that cannot be listed count nothing.
uint64_t SourceTreeBytes(zip::IFileSystem& files, const std::wstring& folder);

}  // namespace brv::backup
