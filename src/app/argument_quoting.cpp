#include "app/argument_quoting.hpp"

#include "registry/reg_text.hpp"

namespace brv {

std::wstring BuildCommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments) {
  // The program's own path is read by other rules (no escapes), but a path holds no quote.
  std::wstring line = L"\"" + program + L"\"";
  for (const std::wstring& argument : arguments) line += L" " + registry::QuoteArgument(argument);
  return line;
}

}  // namespace brv
