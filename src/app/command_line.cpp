/*
 * Sets each switch by comparing the front argument with its literal, so at most one of the two can
 * be on.
 */
#include "app/command_line.hpp"

namespace brv {

CommandLine ParseCommandLine(const std::vector<std::wstring>& args) {
  CommandLine result;
  // front() on an empty vector is undefined, so an empty list must leave here, with both switches
  // off.
  if (args.empty()) return result;
  result.unattended = args.front() == L"/auto";
  result.developer = args.front() == L"/dev";
  return result;
}

}  // namespace brv
