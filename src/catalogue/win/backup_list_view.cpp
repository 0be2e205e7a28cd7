/*
 * Keeps the list control and rows_ in step, so that a row's index in the control is also its index
 * in rows_. Fill and Append change both together, and Selected and OnNotify rely on the match;
 * sorting or removing items in the control alone would break it.
 */
#include "catalogue/win/backup_list_view.hpp"

#include <commctrl.h>

#include <string>

namespace brv::catalogue {

void BackupListView::Insert(int index, const ListRow& row) {
  const HWND list = list_();
  // LVITEMW takes a pointer to writable text, hence the local copy of the const row's caption.
  std::wstring caption = row.caption;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = caption.data();
  const int at = ListView_InsertItem(list, &item);
  std::wstring size = row.unavailable ? unavailableText_ : std::to_wstring(row.sizeKiB);
  ListView_SetItemText(list, at, 1, size.data());
}

void BackupListView::Fill(std::vector<ListRow> rows, const std::wstring& unavailableText) {
  const HWND list = list_();
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list);
  // Rows and text are stored before the loop, because Insert reads unavailableText_.
  rows_ = std::move(rows);
  unavailableText_ = unavailableText;
  for (size_t i = 0; i < rows_.size(); ++i) Insert(static_cast<int>(i), rows_[i]);
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

void BackupListView::Append(ListRow row) {
  rows_.push_back(std::move(row));
  Insert(static_cast<int>(rows_.size() - 1), rows_.back());
}

// The pointer leads into rows_, so it must not be used after a later Fill or Append.
const ListRow* BackupListView::Selected() const {
  const int index = ListView_GetNextItem(list_(), -1, LVNI_SELECTED);
  return index >= 0 && static_cast<size_t>(index) < rows_.size() ? &rows_[static_cast<size_t>(index)] : nullptr;
}

std::optional<LRESULT> BackupListView::OnNotify(NMHDR& header) const {
  if (header.code != NM_CUSTOMDRAW) return std::nullopt;
  auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Without this answer the control sends no notification for the single items, and the grey
      // below would never be set.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const size_t index = static_cast<size_t>(draw.nmcd.dwItemSpec);
      if (index >= rows_.size() || !rows_[index].unavailable) return CDRF_DODEFAULT;
      draw.clrText = ::GetSysColor(COLOR_GRAYTEXT);
      return CDRF_NEWFONT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace brv::catalogue
