#pragma once
// Read-only access to registry values; writing is left to the system's reg tool.
#include <windows.h>

#include <optional>
#include <string>

#include "win/unique_handle.hpp"

namespace brv::win {

class RegistryKey {
 public:
  // Empty when the key does not exist or cannot be read.
  static std::optional<RegistryKey> OpenForReading(HKEY root, const std::wstring& path);

  // The text of a string value, unexpanded; empty when the value is absent or holds no text.
  std::optional<std::wstring> ReadString(const std::wstring& name) const;

 private:
  explicit RegistryKey(UniqueHkey key) : key_(std::move(key)) {}
  UniqueHkey key_;
};

bool RegistryKeyExists(HKEY root, const std::wstring& path);

}  // namespace brv::win
