#include "registry/win/reg_tool.hpp"

#include "registry/reg_text.hpp"
#include "registry/win/run_and_wait.hpp"
#include "win/system.hpp"

namespace brv::registry {

namespace {
// From the system folder by full path, so that no reg.exe elsewhere on the search path is run.
std::wstring RegTool() { return win::SystemFolder() + L"\\reg.exe"; }
}  // namespace

void ExportRegistryBranch(const std::wstring& target) {
  RunAndWait(RegTool(), L"export " + QuoteArgument(kMailClientBranch) + L" " + QuoteArgument(target) + L" /y");
}

void ImportRegistryFile(const std::wstring& file) { RunAndWait(RegTool(), L"import " + QuoteArgument(file)); }

}  // namespace brv::registry
