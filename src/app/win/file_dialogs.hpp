#pragma once
// The main window's two file dialogs: JvOpenDialog1 for The Bat!'s program file and
// SaveDialog1 for the registry exports.
#include <windows.h>

#include <optional>
#include <string>

namespace brv {

// JvOpenDialog1: only existing files matching "TheBat*.exe", opened read-only, resizable.
// Empty when the user cancels.
std::optional<std::wstring> ExecuteProgramFileDialog(HWND owner);

// SaveDialog1 with `proposedName` (".reg" added when no extension is typed, overwriting asked
// first, the folder must exist). Empty when the user cancels.
std::optional<std::wstring> ExecuteRegSaveDialog(HWND owner, const std::wstring& proposedName);

}  // namespace brv
