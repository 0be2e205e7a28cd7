#pragma once
// brvdriver's access to a list view of another process: its rows' shown texts and the selection.
#include <windows.h>

#include <string>
#include <vector>

namespace brvdriver {

// Each row's texts of the first `columns` columns.
std::vector<std::vector<std::wstring>> ListRows(HWND list, int columns);
// Selects and focuses one row, as a click on it would.
bool SelectListRow(HWND list, int row);

}  // namespace brvdriver
