#pragma once
// Reads the fixed file version out of a program's version resource (VS_VERSIONINFO) as it lies
// in the file, so the program needs no version.dll, which an elevated program could be made to
// load from its own folder.
#include <cstddef>
#include <optional>
#include <string>

namespace brv {

struct FixedVersion {
  unsigned long mostSignificant = 0;   // major << 16 | minor
  unsigned long leastSignificant = 0;  // release << 16 | build
};

// The VS_FIXEDFILEINFO of the resource block, or nothing when the block is no version
// resource or is cut short.
std::optional<FixedVersion> FixedFileVersion(const unsigned char* block, std::size_t size);

// "major.minor.release.build", each without leading zeros.
std::wstring VersionText(const FixedVersion& version);

}  // namespace brv
