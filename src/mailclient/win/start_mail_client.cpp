/*
 * Starts the closed program again, by asking the desktop shell to launch it or by creating the
 * process here. StartMailClient gets the permitted ways from PlanRestart, tries them in order and
 * returns at the first success. The elevation check decides whether the direct way is in that list
 * at all. If none works, the result describes the last way tried.
 */
#include "mailclient/win/start_mail_client.hpp"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::mailclient {

namespace {

// Keeps two failures apart: `noShell` means the shell could not be reached and nothing was
// launched, while `result` is the answer of the launch call itself and counts only when `noShell`
// is false.
struct ShellOutcome {
  bool noShell = false;
  HRESULT result = S_OK;
};

// The desktop's shell view belongs to the shell's own process; what its ShellExecute starts
// runs there, with the rights the user logged on with.
ShellOutcome ShellExecuteFromDesktop(const RestartPlan& plan) {
  // Declared before every COM pointer, so it is destroyed last, after they have released their
  // interfaces.
  win::ComApartment apartment;
  win::ComPtr<IShellWindows> windows;
  if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.put_void())))
    return {true, S_OK};
  VARIANT empty{};
  ::VariantInit(&empty);
  long desktop = 0;
  win::ComPtr<IDispatch> dispatch;
  // Compared with S_OK rather than tested with FAILED, because S_FALSE is a success code too and
  // means that no desktop window was found.
  if (windows->FindWindowSW(&empty, &empty, SWC_DESKTOP, &desktop, SWFO_NEEDDISPATCH, dispatch.put()) != S_OK ||
      !dispatch)
    return {true, S_OK};
  win::ComPtr<IServiceProvider> services = dispatch.query<IServiceProvider>();
  win::ComPtr<IShellBrowser> browser;
  if (!services || FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.put_void())))
    return {true, S_OK};
  win::ComPtr<IShellView> view;
  if (FAILED(browser->QueryActiveShellView(view.put())) || !view) return {true, S_OK};
  win::ComPtr<IDispatch> background;
  // The view's background object leads to the shell's Application object, and from there to its
  // ShellExecute.
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.put_void())) || !background)
    return {true, S_OK};
  win::ComPtr<IShellFolderViewDual> folderView = background.query<IShellFolderViewDual>();
  win::ComPtr<IDispatch> application;
  if (!folderView || FAILED(folderView->get_Application(application.put())) || !application) return {true, S_OK};
  win::ComPtr<IShellDispatch2> shell = application.query<IShellDispatch2>();
  if (!shell) return {true, S_OK};

  const win::UniqueBstr file = win::MakeBstr(plan.program);
  // `arguments` and `operation` stay VT_EMPTY: no parameters are passed and the file's default
  // verb is used.
  VARIANT arguments{}, folder{}, operation{}, show{};
  ::VariantInit(&arguments);
  ::VariantInit(&operation);
  const win::UniqueBstr folderText = win::MakeBstr(plan.folder);
  folder.vt = VT_BSTR;
  // The variant only borrows the string that `folderText` owns, so it must not be cleared, and
  // `folderText` has to live until the call returns.
  folder.bstrVal = folderText.get();
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  return {false, shell->ShellExecute(file.get(), arguments, folder, operation, show)};
}

StartResult Failure(DWORD code) { return {StartResult::Status::Failed, win::SystemMessage(code)}; }

StartResult StartDirectly(const RestartPlan& plan) {
  // The quotes keep a path with spaces together as one argument. The string is not const because
  // CreateProcessW may write into the command line buffer.
  std::wstring commandLine = L"\"" + plan.program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(plan.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        plan.folder.c_str(), &startup, &info))
    return Failure(::GetLastError());
  const win::ProcessHandles started(info);
  return {StartResult::Status::Started, {}};
}

}  // namespace

bool ProcessElevated() {
  HANDLE token = nullptr;
  // A token that cannot be opened also counts as elevated, which rules out the direct start.
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
  win::UniqueKernelHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  // Not known is taken for elevated: then only the shell may start it.
  if (!::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return true;
  return elevation.TokenIsElevated != 0;
}

StartResult StartMailClient(const std::wstring& program) {
  const std::optional<RestartPlan> plan = PlanRestart(program, ProcessElevated());
  if (!plan) return {StartResult::Status::NoProgram, {}};
  // Replaced by the outcome of each way that is tried.
  StartResult last{StartResult::Status::NoShell, {}};
  for (const StartWay way : plan->ways) {
    if (way == StartWay::Directly) {
      last = StartDirectly(*plan);
    } else {
      const ShellOutcome shell = ShellExecuteFromDesktop(*plan);
      if (shell.noShell) {
        // Not final yet: without elevation the direct start comes next and overwrites this. With
        // elevation the list ends here, and NoShell is what the caller gets.
        last = {StartResult::Status::NoShell, {}};
      } else if (FAILED(shell.result)) {
        // The HRESULT is passed on as a system error code, so its message text can be looked up
        // like that of GetLastError.
        last = Failure(static_cast<DWORD>(shell.result));
      } else {
        return {StartResult::Status::Started, {}};
      }
    }
    if (last.status == StartResult::Status::Started) return last;
  }
  return last;
}

}  // namespace brv::mailclient
