#pragma once
// The catalogue kept in section BCK of the settings file.
#include "catalogue/catalogue_ports.hpp"

namespace brv {
class SettingsFile;
}

namespace brv::catalogue {

class SettingsCatalogueStore : public CatalogueStore {
 public:
  explicit SettingsCatalogueStore(SettingsFile& settings) : settings_(settings) {}

  std::vector<std::pair<std::wstring, std::wstring>> Entries() override;
  void Write(const std::wstring& setName, const std::wstring& setFolder) override;
  void Remove(const std::wstring& setName) override;

 private:
  SettingsFile& settings_;
};

}  // namespace brv::catalogue
