#pragma once
// The main controller's run history file, beside the settings file.
#include <string>

#include "app/win/tb_form.hpp"
#include "history/run_history.hpp"
#include "history/win/windows_history_file.hpp"

namespace brv {

struct Ttb_form::RunJournal {
  explicit RunJournal(const std::wstring& folder) : history(files, folder + history::kHistoryFileName) {}
  history::WindowsHistoryFiles files;
  history::RunHistory history;
};

}  // namespace brv
