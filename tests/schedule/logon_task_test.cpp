/*
 * Covers the scheduled task that starts the program at logon: its XML, its name, the comparison of
 * a registered command with the program's own path, and the decision what to do with the task at a
 * start. The functions under test get strings and plain values and return their result, so no task
 * is registered here. Element searches the XML as text without parsing it, which is why expected
 * values appear in escaped form.
 */
#include "schedule/logon_task.hpp"

#include <gtest/gtest.h>

namespace brv::schedule {
namespace {

// The text between <tag> and </tag>, counting from the first <tag>.
std::wstring Element(const std::wstring& xml, const std::wstring& tag, size_t from = 0) {
  // The tag has to match exactly, so an element with attributes, such as Principal, is not found
  // this way and is located with find instead.
  const std::wstring open = L"<" + tag + L">", close = L"</" + tag + L">";
  const size_t start = xml.find(open, from);
  // The marker words make a missing or unclosed element fail with a readable reason. An empty
  // string could be mistaken for an empty element.
  if (start == std::wstring::npos) return L"(missing)";
  const size_t end = xml.find(close, start);
  if (end == std::wstring::npos) return L"(unclosed)";
  return xml.substr(start + open.size(), end - start - open.size());
}

TEST(LogonTask, StartsTheProgramWithAutoAtTheUsersLogOnWithHighestRights) {
  const std::wstring sid = L"S-1-5-21-1-2-3-1001";
  const std::wstring xml = LogonTaskXml(sid, L"C:\\Program Files\\Brimvault\\brimvault.exe");
  // UserId occurs in the trigger and in the principal, so each is read from the position of its
  // own block. The first says whose logon starts the task, the second which account it runs under.
  const size_t trigger = xml.find(L"<LogonTrigger>");
  ASSERT_NE(trigger, std::wstring::npos);
  EXPECT_EQ(Element(xml, L"UserId", trigger), sid);
  EXPECT_EQ(Element(xml, L"Enabled", trigger), L"true");
  const size_t principal = xml.find(L"<Principal id=\"Author\">");
  ASSERT_NE(principal, std::wstring::npos);
  EXPECT_EQ(Element(xml, L"UserId", principal), sid);
  EXPECT_EQ(Element(xml, L"LogonType"), L"InteractiveToken");
  EXPECT_EQ(Element(xml, L"RunLevel"), L"HighestAvailable");
  EXPECT_EQ(Element(xml, L"Command"), L"&quot;C:\\Program Files\\Brimvault\\brimvault.exe&quot;");
  EXPECT_EQ(Element(xml, L"Arguments"), L"/auto");
  // The context has to equal the principal's id, since this is how the Task Scheduler links the
  // actions to the account.
  EXPECT_NE(xml.find(L"<Actions Context=\"Author\">"), std::wstring::npos);
  // The program waits all day: no time limit, no stop on battery, normal priority.
  EXPECT_EQ(Element(xml, L"ExecutionTimeLimit"), L"PT0S");
  EXPECT_EQ(Element(xml, L"DisallowStartIfOnBatteries"), L"false");
  EXPECT_EQ(Element(xml, L"StopIfGoingOnBatteries"), L"false");
  EXPECT_EQ(Element(xml, L"Priority"), L"5");
  EXPECT_EQ(Element(xml, L"Description"), L"Autostart Brimvault");
  // Nobody may start the elevated program through the task at will.
  EXPECT_EQ(Element(xml, L"AllowStartOnDemand"), L"false");
}

// The whole path must match, with or without quotes and regardless of ASCII case. A blank after
// the closing quote is accepted, but an opening quote without a closing one is not. The endings
// .exe.bak and .ex show that a common beginning is not enough.
TEST(LogonTask, TheRegisteredCommandIsCheckedAgainstTheProgramsOwnPath) {
  const std::wstring own = L"C:\\Program Files\\Brimvault\\brimvault.exe";
  struct Case {
    const wchar_t* command;
    bool names;
  };
  const Case cases[] = {
      {L"\"C:\\Program Files\\Brimvault\\brimvault.exe\"", true},
      {L"C:\\Program Files\\Brimvault\\brimvault.exe", true},
      {L"\"c:\\program files\\BRIMVAULT\\Brimvault.EXE\"", true},
      {L"\"C:\\Program Files\\Brimvault\\brimvault.exe\" ", true},
      {L"\"C:\\Users\\me\\Downloads\\brimvault.exe\"", false},
      {L"\"C:\\Program Files\\Brimvault\\brimvault.exe.bak\"", false},
      {L"\"C:\\Program Files\\Brimvault\\brimvault.ex\"", false},
      {L"\"C:\\Program Files\\Brimvault\\brimvault.exe", false},
      {L"", false},
      {L"\"\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TaskCommandNamesProgram(c.command, own), c.names) << c.command;
  // Letters beyond ASCII are compared as they are.
  EXPECT_FALSE(TaskCommandNamesProgram(L"C:\\\u00c4\\b.exe", L"C:\\\u00e4\\b.exe"));
}

// Switched off, a registered task is deleted whoever it belongs to. Switched on, registering needs
// a protected place: the task runs with the highest rights, and so would a file put in the
// program's place. Another program's task is reported, not overwritten.
TEST(LogonTask, EachStartBringsTheTaskInLineWithoutTakingOverAnotherProgramsTask) {
  const std::wstring own = L"C:\\Program Files\\Brimvault\\brimvault.exe";
  // First the commands of the task's actions, then whether it may be started on demand.
  const RegisteredLogonTask ours{{L"\"C:\\Program Files\\Brimvault\\brimvault.exe\""}, false};
  const RegisteredLogonTask oursOnDemand{{L"\"C:\\Program Files\\Brimvault\\brimvault.exe\""}, true};
  const RegisteredLogonTask foreign{{L"\"C:\\Users\\me\\Downloads\\brimvault.exe\""}, false};
  // Our own program comes first, so looking at the first action alone would take this task for
  // ours.
  const RegisteredLogonTask secondForeign{{L"\"C:\\Program Files\\Brimvault\\brimvault.exe\"", L"C:\\evil.exe"}, false};
  const RegisteredLogonTask noAction{{}, false};
  struct Case {
    const char* name;
    bool on;
    // No value means no task is registered, which is not the same as noAction, a task with an
    // empty command list: switched on in a protected place, the former leads to Register and the
    // latter to Leave.
    std::optional<RegisteredLogonTask> task;
    // False if others could replace the program file.
    bool protectedPlace;
    LogonTaskStep step;
    // The command to report, empty unless the step is TellForeign. It is the one that is not ours,
    // quotes included as registered; for secondForeign that is the second command.
    const wchar_t* foreign;
  };
  const Case cases[] = {
      {"off, no task", false, std::nullopt, true, LogonTaskStep::Leave, L""},
      {"off, a task left behind", false, ours, true, LogonTaskStep::Delete, L""},
      {"off, another program's task goes too", false, foreign, false, LogonTaskStep::Delete, L""},
      {"on, no task, protected", true, std::nullopt, true, LogonTaskStep::Register, L""},
      {"on, no task, others could replace the program", true, std::nullopt, false, LogonTaskStep::Leave, L""},
      {"on, our task", true, ours, true, LogonTaskStep::Leave, L""},
      {"on, our task, unprotected: left as it is", true, ours, false, LogonTaskStep::Leave, L""},
      {"on, an older task that could start on demand", true, oursOnDemand, true, LogonTaskStep::Register, L""},
      {"on, older task, unprotected: not replaced silently", true, oursOnDemand, false, LogonTaskStep::Leave, L""},
      {"on, another program's task", true, foreign, true, LogonTaskStep::TellForeign,
       L"\"C:\\Users\\me\\Downloads\\brimvault.exe\""},
      {"on, a second action of another program", true, secondForeign, true, LogonTaskStep::TellForeign, L"C:\\evil.exe"},
      {"on, a task that starts nothing", true, noAction, true, LogonTaskStep::Leave, L""},
  };
  for (const Case& c : cases) {
    const LogonTaskDecision decision = DecideLogonTask(c.on, c.task, c.protectedPlace, own);
    EXPECT_EQ(decision.step, c.step) << c.name;
    EXPECT_EQ(decision.foreignCommand, c.foreign) << c.name;
  }
}

// The path and the user become element content, where a bare ampersand or angle bracket would
// break the document or add elements to it.
TEST(LogonTask, MarkupInThePathOrUserStaysText) {
  const std::wstring xml = LogonTaskXml(L"A&B<user>", L"D:\\Tools & <More>\\brimvault.exe");
  EXPECT_EQ(Element(xml, L"Command"), L"&quot;D:\\Tools &amp; &lt;More&gt;\\brimvault.exe&quot;");
  EXPECT_EQ(Element(xml, L"UserId"), L"A&amp;B&lt;user&gt;");
  // Each special character is replaced exactly once. If the ampersand were handled after the
  // others, the ampersands their replacements bring in would be escaped again.
  EXPECT_EQ(XmlEscaped(L"'\"&<>x"), L"&apos;&quot;&amp;&lt;&gt;x");
}

// The account's SID is part of the name, so two accounts on one machine do not overwrite each
// other's task.
TEST(LogonTask, EachAccountHasItsOwnTask) {
  EXPECT_EQ(LogonTaskName(L"S-1-5-21-1-2-3-1001"), L"Brimvault Autostart S-1-5-21-1-2-3-1001");
  EXPECT_NE(LogonTaskName(L"S-1-5-21-1-2-3-1001"), LogonTaskName(L"S-1-5-21-1-2-3-1002"));
}

}  // namespace
}  // namespace brv::schedule
