#include "backup/mail_client_closing.hpp"

#include "common/fill_in.hpp"

namespace brv::backup {

namespace {

std::wstring ReasonText(mailclient::StillOpenReason reason, const MessageLookup& text) {
  switch (reason) {
    case mailclient::StillOpenReason::QuestionOpen:
      return text(L"MAILCLIENT_QUESTION_OPEN",
                  L"The Bat! wartet auf eine Antwort: Eine eigene Frage ist offen");
    case mailclient::StillOpenReason::NotResponding:
      return text(L"MAILCLIENT_NOT_RESPONDING", L"The Bat! reagiert nicht");
    case mailclient::StillOpenReason::DidNotClose:
      break;
  }
  return text(L"MAILCLIENT_DID_NOT_CLOSE", L"The Bat! hat sich auf die Bitte hin nicht beendet");
}

}  // namespace

MailClientClosing CloseBeforeWriting(MailClient& client, bool unattended, Clock* clock, const MessageLookup& text) {
  MailClientClosing closing;
  bool askedBefore = false;
  for (int attempt = 0;; ++attempt) {
    const mailclient::CloseOutcome outcome = client.Close();
    if (!outcome.program.empty()) closing.program = outcome.program;
    if (outcome.state != mailclient::CloseState::StillOpen) {
      closing.mayWrite = true;
      // Gone between two requests, it closed for this operation all the same.
      closing.closedByUs = outcome.state == mailclient::CloseState::Closed || askedBefore;
      return closing;
    }
    askedBefore = true;
    const std::wstring why = ReasonText(outcome.reason, text);
    if (unattended) {
      // Nobody is there to answer; the user may still answer The Bat!'s question meanwhile.
      if (attempt < kUnattendedCloseRetries && clock) {
        clock->Pause(kUnattendedCloseRetryMs);
        continue;
      }
      closing.reason = FillIn(text(L"MAILCLIENT_SKIPPED", L"Das Backup wurde ausgelassen: The Bat! war nach 10 "
                                                          L"Minuten noch ge\u00f6ffnet (%1)."),
                              {why});
      return closing;
    }
    const std::wstring said =
        FillIn(text(L"MAILCLIENT_STILL_OPEN", L"The Bat! ist noch ge\u00f6ffnet, deshalb wurde nichts geschrieben: %1."),
               {why});
    if (!client.AskRetry(said)) {
      closing.reason = said;
      return closing;
    }
  }
}

std::optional<std::wstring> StartAgainAfter(MailClientClosing& closing, MailClient& client,
                                            const MessageLookup& text) {
  if (!closing.closedByUs) return std::nullopt;
  closing.closedByUs = false;
  const mailclient::StartResult result = client.StartAgain(closing.program);
  std::wstring why;
  switch (result.status) {
    case mailclient::StartResult::Status::Started:
      return std::nullopt;
    case mailclient::StartResult::Status::NoProgram:
      why = text(L"MAILCLIENT_NO_PROGRAM", L"das System nannte seine Programmdatei nicht");
      break;
    case mailclient::StartResult::Status::NoShell:
      why = text(L"MAILCLIENT_NO_SHELL",
                 L"es gibt keinen Desktop, der es mit Ihren normalen Rechten starten k\u00f6nnte");
      break;
    case mailclient::StartResult::Status::Failed:
      why = result.systemReason;
      break;
  }
  return FillIn(text(L"MAILCLIENT_NOT_RESTARTED", L"The Bat! wurde daf\u00fcr geschlossen und lie\u00df sich nicht "
                                                  L"wieder starten (%1). Bitte starten Sie es selbst."),
                {why});
}

std::optional<std::wstring> LeaveClosedAfter(MailClientClosing& closing, const MessageLookup& text) {
  if (!closing.closedByUs) return std::nullopt;
  closing.closedByUs = false;
  return text(L"MAILCLIENT_LEFT_CLOSED",
              L"The Bat! bleibt geschlossen, bis die genannten Verzeichnisse gepr\u00fcft sind.");
}

}  // namespace brv::backup
