#include "win/registry_key.hpp"

#include <vector>

namespace brv::win {

std::optional<RegistryKey> RegistryKey::OpenForReading(HKEY root, const std::wstring& path) {
  UniqueHkey key;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return std::nullopt;
  return RegistryKey(std::move(key));
}

std::optional<std::wstring> RegistryKey::ReadString(const std::wstring& name) const {
  // The value may grow between the size query and the read; retry until it fits.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    const LSTATUS status = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type,
                                              reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return std::nullopt;
    // Stored strings need not be terminated; stop at the first terminator if there is one.
    std::wstring text(buffer.data(), size / sizeof(wchar_t));
    if (const auto end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
    return text;
  }
  return std::nullopt;
}

bool RegistryKeyExists(HKEY root, const std::wstring& path) {
  return RegistryKey::OpenForReading(root, path).has_value();
}

}  // namespace brv::win
