#pragma once
// The list view bck_list: two shown columns (date, size in KiB); each row's folder and set name
// are kept here beside it, in row order, as its hidden data.
#include <windows.h>

#include <functional>
#include <vector>

#include "catalogue/catalogue_ports.hpp"

namespace brv::catalogue {

class BackupListView {
 public:
  // `list` is asked for the control at each use.
  explicit BackupListView(std::function<HWND()> list) : list_(std::move(list)) {}

  // Replaces every row; drawing is suspended meanwhile.
  void Fill(std::vector<ListRow> rows);
  void Append(ListRow row);
  // The selected row, or null.
  const ListRow* Selected() const;
  const std::vector<ListRow>& Rows() const { return rows_; }

 private:
  void Insert(int index, const ListRow& row);

  std::function<HWND()> list_;
  std::vector<ListRow> rows_;
};

}  // namespace brv::catalogue
