#pragma once
// The damage marks of the check command, kept in a section of the settings file of their own.
#include <set>

#include "restore/set_check.hpp"

namespace brv {
class SettingsFile;
}

namespace brv::catalogue {

inline constexpr wchar_t kCheckMarksSectionName[] = L"BCK_CHECK";

class SettingsCheckMarks : public CheckMarks {
 public:
  explicit SettingsCheckMarks(SettingsFile& settings) : settings_(settings) {}

  std::map<std::wstring, std::wstring> DamagedSets() override;
  void MarkDamaged(const std::wstring& setName, const std::wstring& folder) override;
  void Clear(const std::wstring& setName) override;

 private:
  SettingsFile& settings_;
};

// The names of the sets a check found damaged.
std::set<std::wstring> ReadDamagedSetNames(SettingsFile& settings);

}  // namespace brv::catalogue
