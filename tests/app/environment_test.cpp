/*
 * Sets a variable through the C runtime and reads it back with GetEnvVar, using a non-ASCII value
 * to exercise the text conversion.
 */
#include "app/environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GetEnvVar, ReadsSetVariablesAndGivesEmptyForUnsetOnes) {
#ifdef _WIN32
  _wputenv_s(L"BRV_TEST_VALUE", L"C:\\Users\\Jürgen");
  EXPECT_EQ(brv::GetEnvVar(L"BRV_TEST_VALUE"), L"C:\\Users\\Jürgen");
  // Windows matches names without regard to case.
  EXPECT_EQ(brv::GetEnvVar(L"brv_test_value"), L"C:\\Users\\Jürgen");
#else
  // C3 BC is ü in UTF-8, so the value must be decoded, not widened byte by byte.
  setenv("BRV_TEST_VALUE", "/home/j\xC3\xBCrgen", 1);
  EXPECT_EQ(brv::GetEnvVar(L"BRV_TEST_VALUE"), L"/home/jürgen");
#endif
  EXPECT_EQ(brv::GetEnvVar(L"BRV_TEST_SURELY_UNSET_123"), L"");
  EXPECT_EQ(brv::GetEnvVar(L""), L"");
}

}  // namespace
