// One operation at a time: within the process by its own slot, across the program's copies by
// the shared lock, which is taken once per operation and given back however it ends.
#include "backup/operation_guard.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace brv::backup {
namespace {

class FakeLock : public ProcessOperationLock {
 public:
  std::optional<RunningOperation> other;  // what another copy runs, if any
  std::vector<OperationKind> taken;
  int released = 0;
  std::optional<RunningOperation> Take(OperationKind kind) override {
    if (other) return other;
    taken.push_back(kind);
    return std::nullopt;
  }
  void Release() override { ++released; }
  bool HeldElsewhere() override { return other.has_value(); }
};

class GuardTest : public testing::Test {
 protected:
  void SetUp() override {
    slot.SetProcessLock(&lock);
    slot.SetRefusalListener([this](const RunningOperation& running) { refusals.push_back(running); });
  }
  FakeLock lock;
  OperationSlot slot;
  std::vector<RunningOperation> refusals;
};

TEST_F(GuardTest, AFreeLockIsTakenForTheOperationAndGivenBackAtItsEnd) {
  {
    OperationGuard guard(slot, OperationKind::Restore);
    EXPECT_TRUE(guard.Held());
    EXPECT_TRUE(slot.Busy());
    EXPECT_EQ(std::vector<OperationKind>{OperationKind::Restore}, lock.taken);
    EXPECT_EQ(0, lock.released);
  }
  EXPECT_FALSE(slot.Busy());
  EXPECT_EQ(1, lock.released);
  EXPECT_TRUE(refusals.empty());
}

TEST_F(GuardTest, AnOperationOfAnotherCopyRefusesAndIsNamedWithItsStart) {
  lock.other = RunningOperation{OperationKind::Backup, L"2027-01-05 02:40:11"};
  EXPECT_TRUE(slot.BusyElsewhere());
  for (OperationKind kind : {OperationKind::Backup, OperationKind::Restore, OperationKind::Check,
                             OperationKind::Recovery}) {
    OperationGuard guard(slot, kind);
    EXPECT_FALSE(guard.Held());
    EXPECT_FALSE(slot.Busy());
  }
  ASSERT_EQ(4u, refusals.size());
  EXPECT_EQ(OperationKind::Backup, refusals[0].kind);
  EXPECT_EQ(L"2027-01-05 02:40:11", refusals[0].since);
  // Nothing was taken, so nothing is given back.
  EXPECT_EQ(0, lock.released);
}

TEST_F(GuardTest, ASecondOperationInTheSameCopyIsRefusedWithoutAskingTheLock) {
  OperationGuard first(slot, OperationKind::Backup);
  {
    OperationGuard second(slot, OperationKind::Check);
    EXPECT_FALSE(second.Held());
  }
  // The second neither took nor gave back the lock the first holds.
  EXPECT_EQ(1u, lock.taken.size());
  EXPECT_EQ(0, lock.released);
  EXPECT_TRUE(slot.Busy());
  EXPECT_FALSE(slot.BusyElsewhere());
  EXPECT_TRUE(refusals.empty());
}

TEST(OperationGuardAlone, WithoutASharedLockOnlyTheProcessCounts) {
  OperationSlot slot;
  EXPECT_FALSE(slot.BusyElsewhere());
  OperationGuard guard(slot, OperationKind::Backup);
  EXPECT_TRUE(guard.Held());
  OperationGuard second(slot, OperationKind::Restore);
  EXPECT_FALSE(second.Held());
}

}  // namespace
}  // namespace brv::backup
