#include "app/win/file_dialogs.hpp"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace brv {

namespace {

// Long enough for any path the dialog can return.
constexpr DWORD kPathBufferChars = 32768;

// The dialogs change the process's current folder by default, which would hold the chosen
// folder open and keep it from being deleted later (a restore replaces The Bat!'s folders).
constexpr DWORD kCommonFlags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;

std::optional<std::wstring> ResultOf(BOOL confirmed, const std::vector<wchar_t>& buffer) {
  if (!confirmed) return std::nullopt;
  return std::wstring(buffer.data());
}

}  // namespace

std::optional<std::wstring> ExecuteProgramFileDialog(HWND owner) {
  std::vector<wchar_t> file(kPathBufferChars, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"TheBat*.exe\0TheBat*.exe\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathBufferChars;
  dialog.Flags = kCommonFlags | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_READONLY;
  return ResultOf(::GetOpenFileNameW(&dialog), file);
}

std::optional<std::wstring> ExecuteRegSaveDialog(HWND owner, const std::wstring& proposedName) {
  std::vector<wchar_t> file(kPathBufferChars, L'\0');
  proposedName.copy(file.data(), std::min<size_t>(proposedName.size(), kPathBufferChars - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"*.reg\0*.reg\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathBufferChars;
  dialog.lpstrDefExt = L"reg";
  dialog.Flags = kCommonFlags | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  return ResultOf(::GetSaveFileNameW(&dialog), file);
}

}  // namespace brv
