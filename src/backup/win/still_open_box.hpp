#pragma once
// The window's question when The Bat! stays open: why, with Retry and Cancel.
#include <windows.h>

#include <string>

#include "lang/lang_system.hpp"

namespace brv::backup {

// True on Retry.
bool AskRetryStillOpen(HWND owner, const lang::Tlang_system& lang, const std::wstring& text);

}  // namespace brv::backup
