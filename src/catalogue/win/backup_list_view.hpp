#pragma once
// The list view bck_list: two shown columns (date, size in KiB); each row's folder and set name
// are kept here beside it, in row order, as its hidden data. A row whose set cannot be reached
// is drawn in grey with a word in place of its size.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

class BackupListView {
 public:
  // `list` is asked for the control at each use.
  explicit BackupListView(std::function<HWND()> list) : list_(std::move(list)) {}

  // Replaces every row; drawing is suspended meanwhile. `unavailableText` stands in the size
  // column of an unavailable row.
  void Fill(std::vector<ListRow> rows, const std::wstring& unavailableText);
  void Append(ListRow row);
  // The selected row, or null.
  const ListRow* Selected() const;
  const std::vector<ListRow>& Rows() const { return rows_; }
  // The list's custom drawing, as its parent receives it; nullopt for other notifications.
  std::optional<LRESULT> OnNotify(NMHDR& header) const;

 private:
  void Insert(int index, const ListRow& row);

  std::function<HWND()> list_;
  std::vector<ListRow> rows_;
  std::wstring unavailableText_;
};

}  // namespace brv::catalogue
