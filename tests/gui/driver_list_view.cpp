/*
 * Exchanges list view messages with another process: each function places its LVITEMW in a
 * RemoteBlock, because the list follows the pointer it gets within its own address space.
 */
#include "driver_list_view.hpp"

#include <commctrl.h>

#include "driver_remote.hpp"

namespace brvdriver {

namespace {

constexpr size_t kTextChars = 512;

}  // namespace

std::vector<std::vector<std::wstring>> ListRows(HWND list, int columns) {
  std::vector<std::vector<std::wstring>> rows;
  RemoteBlock block(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
  if (!block.ok()) return rows;
  const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::vector<std::wstring> texts;
    for (int column = 0; column < columns; ++column) {
      LVITEMW request{};
      request.iSubItem = column;
      // This address is valid only in the list's process; the text lands right behind the
      // structure, at offset sizeof(LVITEMW).
      request.pszText = reinterpret_cast<wchar_t*>(block.at(sizeof(LVITEMW)));
      request.cchTextMax = kTextChars;
      // Written anew for each cell, since one block serves them all and the column changes.
      block.Write(0, &request, sizeof request);
      ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(block.at(0)));
      std::vector<wchar_t> text(kTextChars, L'\0');
      block.Read(sizeof(LVITEMW), text.data(), kTextChars * sizeof(wchar_t));
      // Guarantees an end for the pointer-based string below, even if all 512 characters came back
      // filled.
      text.back() = L'\0';
      texts.emplace_back(text.data());
    }
    rows.push_back(std::move(texts));
  }
  return rows;
}

bool SelectListRow(HWND list, int row) {
  RemoteBlock block(list, sizeof(LVITEMW));
  if (!block.ok()) return false;
  LVITEMW state{};
  // Only the bits named in the mask change; without it the state would be ignored.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  block.Write(0, &state, sizeof state);
  return ::SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(block.at(0))) != 0;
}

}  // namespace brvdriver
