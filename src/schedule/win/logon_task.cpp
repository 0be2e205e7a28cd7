#include "schedule/win/logon_task.hpp"

#include <windows.h>
#include <oleauto.h>
#include <sddl.h>
#include <taskschd.h>

#include <optional>
#include <utility>

#include "schedule/logon_task.hpp"
#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::schedule {

namespace {

void Check(HRESULT result, const std::wstring& what) {
  if (FAILED(result)) throw win::WinError(what, static_cast<DWORD>(result));
}

bool IsNotFound(HRESULT result) {
  return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

win::ComPtr<ITaskFolder> RootFolder() {
  win::ComPtr<ITaskService> service;
  Check(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService, service.put_void()),
        L"Opening the Task Scheduler");
  VARIANT none;
  ::VariantInit(&none);
  Check(service->Connect(none, none, none, none), L"Connecting to the Task Scheduler");
  win::ComPtr<ITaskFolder> root;
  Check(service->GetFolder(win::MakeBstr(L"\\").get(), root.put()), L"Opening the Task Scheduler's task folder");
  return root;
}

}  // namespace

std::wstring CurrentUserSid() {
  win::UniqueKernelHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) win::ThrowLastError(L"Reading the user account");
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
  if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
    win::ThrowLastError(L"Reading the user account");
  }
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  LPWSTR text = nullptr;
  if (!::ConvertSidToStringSidW(user->User.Sid, &text)) win::ThrowLastError(L"Reading the user account");
  const win::UniqueLocalMem owned(text);
  return text;
}

void RegisterLogonTask(const std::wstring& taskName, const std::wstring& userId, const std::wstring& programPath) {
  const std::wstring what = L"Registering the task \"" + taskName + L"\"";
  win::ComPtr<ITaskFolder> root = RootFolder();
  VARIANT none;
  ::VariantInit(&none);
  win::ComPtr<IRegisteredTask> task;
  Check(root->RegisterTask(win::MakeBstr(taskName).get(), win::MakeBstr(LogonTaskXml(userId, programPath)).get(),
                           TASK_CREATE_OR_UPDATE, none, none, TASK_LOGON_INTERACTIVE_TOKEN, none, task.put()),
        what);
}

void DeleteLogonTask(const std::wstring& taskName) {
  const HRESULT result = RootFolder()->DeleteTask(win::MakeBstr(taskName).get(), 0);
  if (IsNotFound(result)) return;
  Check(result, L"Deleting the task \"" + taskName + L"\"");
}

std::optional<RegisteredLogonTask> ReadLogonTask(const std::wstring& taskName) {
  const std::wstring what = L"Reading the task \"" + taskName + L"\"";
  win::ComPtr<IRegisteredTask> task;
  const HRESULT found = RootFolder()->GetTask(win::MakeBstr(taskName).get(), task.put());
  if (IsNotFound(found)) return std::nullopt;
  Check(found, what);
  win::ComPtr<ITaskDefinition> definition;
  Check(task->get_Definition(definition.put()), what);
  RegisteredLogonTask read;
  win::ComPtr<ITaskSettings> settings;
  if (SUCCEEDED(definition->get_Settings(settings.put())) && settings) {
    VARIANT_BOOL onDemand = VARIANT_FALSE;
    if (SUCCEEDED(settings->get_AllowDemandStart(&onDemand))) read.allowsStartOnDemand = onDemand != VARIANT_FALSE;
  }
  win::ComPtr<IActionCollection> actions;
  if (FAILED(definition->get_Actions(actions.put())) || !actions) return read;
  LONG count = 0;
  if (FAILED(actions->get_Count(&count))) return read;
  for (LONG i = 1; i <= count; ++i) {  // the collection counts from 1
    win::ComPtr<IAction> action;
    TASK_ACTION_TYPE type{};
    if (FAILED(actions->get_Item(i, action.put())) || !action || FAILED(action->get_Type(&type)) ||
        type != TASK_ACTION_EXEC) {
      continue;
    }
    const auto exec = action.query<IExecAction>();
    win::UniqueBstr path;
    if (exec && SUCCEEDED(exec->get_Path(path.put()))) read.commands.push_back(win::BstrText(path.get()));
  }
  return read;
}

}  // namespace brv::schedule
