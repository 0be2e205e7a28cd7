// How The Bat! is started again after an operation closed it: from which file, in which folder,
// and by whose hands. This program runs elevated; the start must never inherit that.
#include "mailclient/restart_plan.hpp"

#include <gtest/gtest.h>

namespace brv::mailclient {
namespace {

using Ways = std::vector<StartWay>;

struct RestartCase {
  const char* name;
  std::wstring program;
  bool elevated;
  bool planned;
  std::wstring folder;
  Ways ways;
};

class RestartPlanTable : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartPlanTable, StartsTheClosedProgramWithTheUsersRights) {
  const RestartCase& c = GetParam();
  const std::optional<RestartPlan> plan = PlanRestart(c.program, c.elevated);
  ASSERT_EQ(plan.has_value(), c.planned);
  if (!plan) return;
  EXPECT_EQ(plan->program, c.program);
  EXPECT_EQ(plan->folder, c.folder);
  EXPECT_EQ(plan->ways, c.ways);
}

const Ways kShellOnly{StartWay::ThroughShell};
const Ways kShellThenDirect{StartWay::ThroughShell, StartWay::Directly};

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartPlanTable,
    ::testing::Values(
        // Elevated, as the program runs: only the shell's own process, never a child of this one.
        RestartCase{"Elevated", L"C:\\Program Files\\The Bat!\\thebat64.exe", true, true,
                    L"C:\\Program Files\\The Bat!", kShellOnly},
        // With the user's own rights already, a child has no more than the shell would give.
        RestartCase{"NotElevated", L"C:\\Program Files\\The Bat!\\thebat64.exe", false, true,
                    L"C:\\Program Files\\The Bat!", kShellThenDirect},
        RestartCase{"OnAShare", L"\\\\server\\apps\\The Bat!\\thebat.exe", true, true, L"\\\\server\\apps\\The Bat!",
                    kShellOnly},
        RestartCase{"InADriveRoot", L"D:\\thebat.exe", true, true, L"D:\\", kShellOnly},
        // The system did not name the file: nothing to start.
        RestartCase{"Unknown", L"", true, false, L"", {}},
        // Anything but a full path would be looked up elsewhere than where The Bat! ran from.
        RestartCase{"Relative", L"thebat.exe", false, false, L"", {}},
        RestartCase{"RelativeWithFolder", L"The Bat!\\thebat.exe", true, false, L"", {}},
        RestartCase{"DotDot", L"C:\\Program Files\\..\\Temp\\thebat.exe", true, false, L"", {}},
        RestartCase{"DeviceForm", L"\\\\?\\C:\\The Bat!\\thebat.exe", true, false, L"", {}},
        RestartCase{"DeviceName", L"C:\\The Bat!\\con", true, false, L"", {}}),
    [](const ::testing::TestParamInfo<RestartCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace brv::mailclient
