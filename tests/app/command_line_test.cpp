/*
 * Runs a table of argument lists through ParseCommandLine and compares both flags with the
 * expected ones.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::vector<std::wstring> args;
  bool unattended;
  bool developer;
};

TEST(CommandLine, OnlyTheFirstArgumentCountsWholeAndCaseSensitive) {
  const Case cases[] = {
      {{}, false, false},
      {{L"/auto"}, true, false},
      {{L"/dev"}, false, true},
      {{L"/AUTO"}, false, false},
      {{L"/Auto"}, false, false},
      {{L"/auto "}, false, false},
      {{L"auto"}, false, false},
      {{L"/autox"}, false, false},
      {{L"/x", L"/auto"}, false, false},
      {{L"/dev", L"/auto"}, false, true},
      {{L"/auto", L"/dev"}, true, false},
  };
  for (const Case& c : cases) {
    const brv::CommandLine parsed = brv::ParseCommandLine(c.args);
    std::wstring shown;
    // The brackets make the trailing blank of "/auto " visible in a failure message.
    for (const auto& a : c.args) shown += L"[" + a + L"]";
    // Copying wide characters one by one into a narrow string works because the table holds only
    // ASCII.
    EXPECT_EQ(parsed.unattended, c.unattended) << std::string(shown.begin(), shown.end());
    EXPECT_EQ(parsed.developer, c.developer) << std::string(shown.begin(), shown.end());
  }
}

}  // namespace
