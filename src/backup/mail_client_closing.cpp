/*
 * Gets The Bat! out of the way before its folders are written and settles afterwards whether it
 * comes back. CloseBeforeWriting fills a MailClientClosing, which the caller keeps and hands to
 * StartAgainAfter or LeaveClosedAfter; its closedByUs flag decides whether these two do anything,
 * and the first of them to run uses it up.
 */
#include "backup/mail_client_closing.hpp"

#include "backup/backup_messages.hpp"
#include "common/fill_in.hpp"

namespace brv::backup {

namespace {

std::wstring ReasonText(mailclient::StillOpenReason reason, const lang::Messages& messages) {
  switch (reason) {
    case mailclient::StillOpenReason::QuestionOpen: return messages.Text(Msg(L"MAILCLIENT_QUESTION_OPEN"));
    case mailclient::StillOpenReason::NotResponding: return messages.Text(Msg(L"MAILCLIENT_NOT_RESPONDING"));
    case mailclient::StillOpenReason::DidNotClose:
      break;
  }
  // DidNotClose arrives here, as would a value that no case names, so the user gets a reason
  // either way.
  return messages.Text(Msg(L"MAILCLIENT_DID_NOT_CLOSE"));
}

}  // namespace

MailClientClosing CloseBeforeWriting(MailClient& client, bool unattended, Clock* clock,
                                     const lang::Messages& messages) {
  MailClientClosing closing;
  bool askedBefore = false;
  for (int attempt = 0;; ++attempt) {
    const mailclient::CloseOutcome outcome = client.Close();
    // A later attempt may name no program, so the last name that was given is kept for the
    // restart.
    if (!outcome.program.empty()) closing.program = outcome.program;
    if (outcome.state != mailclient::CloseState::StillOpen) {
      closing.mayWrite = true;
      // Gone between two requests, it closed for this operation all the same.
      closing.closedByUs = outcome.state == mailclient::CloseState::Closed || askedBefore;
      return closing;
    }
    askedBefore = true;
    const std::wstring why = ReasonText(outcome.reason, messages);
    // Attempts count from 0: with 10 retries, attempts 0 to 9 each pause a minute, and an eleventh
    // refusal gives up. Without a clock the first refusal ends it.
    if (unattended) {
      // Nobody is there to answer; the user may still answer The Bat!'s question meanwhile.
      if (attempt < kUnattendedCloseRetries && clock) {
        clock->Pause(kUnattendedCloseRetryMs);
        continue;
      }
      closing.reason = FillIn(messages.Text(Msg(L"MAILCLIENT_SKIPPED")), {why});
      return closing;
    }
    const std::wstring said = FillIn(messages.Text(Msg(L"MAILCLIENT_STILL_OPEN")), {why});
    if (!client.AskRetry(said)) {
      closing.reason = said;
      return closing;
    }
  }
}

std::optional<std::wstring> StartAgainAfter(MailClientClosing& closing, MailClient& client,
                                            const lang::Messages& messages) {
  if (!closing.closedByUs) return std::nullopt;
  // Cleared before the start is tried, so a second call returns nullopt and a failed start is
  // neither repeated nor reported twice.
  closing.closedByUs = false;
  const mailclient::StartResult result = client.StartAgain(closing.program);
  std::wstring why;
  switch (result.status) {
    case mailclient::StartResult::Status::Started:
      return std::nullopt;
    case mailclient::StartResult::Status::NoProgram: why = messages.Text(Msg(L"MAILCLIENT_NO_PROGRAM")); break;
    case mailclient::StartResult::Status::NoShell: why = messages.Text(Msg(L"MAILCLIENT_NO_SHELL")); break;
    case mailclient::StartResult::Status::Failed:
      why = result.systemReason;
      break;
  }
  return FillIn(messages.Text(Msg(L"MAILCLIENT_NOT_RESTARTED")), {why});
}

std::optional<std::wstring> LeaveClosedAfter(MailClientClosing& closing, const lang::Messages& messages) {
  if (!closing.closedByUs) return std::nullopt;
  // Also keeps a later StartAgainAfter on the same closing from starting the program.
  closing.closedByUs = false;
  return messages.Text(Msg(L"MAILCLIENT_LEFT_CLOSED"));
}

}  // namespace brv::backup
