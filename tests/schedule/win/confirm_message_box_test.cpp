/*
 * Opens real message boxes and lets a timer confirm them. MessageBoxW blocks but keeps dispatching
 * messages, so ConfirmTick runs on the same thread while the box is open. It notes in g_seen what
 * it found and then presses the button, which makes MessageBoxW return the answer to compare.
 */
#include "schedule/win/confirm_message_box.hpp"

#include <gtest/gtest.h>
#include <windows.h>

namespace brv::schedule {
namespace {

// What the timer saw while the box was open.
struct Observation {
  int ticks = 0;
  bool dialogOpen = false;
};
Observation g_seen;

void CALLBACK ConfirmTick(HWND, UINT, UINT_PTR, DWORD) {
  ++g_seen.ticks;
  // Looked up before confirming, and kept once true, because later ticks may find the box closed.
  g_seen.dialogOpen = g_seen.dialogOpen || OwnDialogOpen();
  ConfirmOpenMessageBox();
}

TEST(ConfirmOpenMessageBox, PressesTheDefaultButtonOfTheProgramsOwnBox) {
  struct Case {
    UINT style;
    int answer;
  };
  // The last row makes No the default, which shows that the default button is pressed and not
  // simply the first.
  for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_YESNO | MB_ICONQUESTION, IDYES},
                        Case{MB_YESNO | MB_DEFBUTTON2, IDNO}}) {
    g_seen = {};
    EXPECT_FALSE(OwnDialogOpen());
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, &ConfirmTick);
    ASSERT_NE(timer, 0u);
    const int answer = ::MessageBoxW(nullptr, L"Confirm me", L"Brimvault", c.style | MB_SETFOREGROUND);
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_TRUE(g_seen.dialogOpen);
    EXPECT_GE(g_seen.ticks, 1);
    EXPECT_FALSE(OwnDialogOpen());
  }
}

TEST(ConfirmOpenMessageBox, DoesNothingWithoutABox) {
  EXPECT_EQ(FindOwnTopLevelWindow(L"#32770"), nullptr);
  EXPECT_NO_FATAL_FAILURE(ConfirmOpenMessageBox());
}

}  // namespace
}  // namespace brv::schedule
