/*
 * Sets a variable in the test's own process and reads it back through GetEnvVar, also under
 * another casing, an unset name and an empty one.
 */
#include "win/environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GetEnvVar, ReadsSetVariablesAndGivesEmptyForUnsetOnes) {
  _wputenv_s(L"BRV_TEST_VALUE", L"C:\\Users\\Jürgen");
  EXPECT_EQ(brv::win::GetEnvVar(L"BRV_TEST_VALUE"), L"C:\\Users\\Jürgen");
  // Windows matches names without regard to case.
  EXPECT_EQ(brv::win::GetEnvVar(L"brv_test_value"), L"C:\\Users\\Jürgen");
  EXPECT_EQ(brv::win::GetEnvVar(L"BRV_TEST_SURELY_UNSET_123"), L"");
  EXPECT_EQ(brv::win::GetEnvVar(L""), L"");
}

}  // namespace
