#include "schedule/win/logon_task.hpp"

#include <gtest/gtest.h>
#include <windows.h>
#include <msxml2.h>
#include <oleauto.h>
#include <taskschd.h>

#include "schedule/logon_task.hpp"
#include "win/unique_handle.hpp"
#include "win/win_error.hpp"

namespace brv::schedule {
namespace {

std::wstring OwnPath() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// IXMLDOMDocument2; the cross compiler's import libraries do not carry its identifier.
constexpr IID kDocumentInterface = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

bool RunsUnderWine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// A task definition read with the system's XML parser, queried by path below <Task>.
class TaskDocument {
 public:
  explicit TaskDocument(const std::wstring& xml) {
    CLSID documentClass{};
    EXPECT_TRUE(SUCCEEDED(::CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &documentClass)));
    EXPECT_TRUE(SUCCEEDED(::CoCreateInstance(documentClass, nullptr, CLSCTX_INPROC_SERVER, kDocumentInterface,
                                             document_.put_void())));
    if (!document_) return;
    VARIANT namespaces;
    ::VariantInit(&namespaces);
    namespaces.vt = VT_BSTR;
    namespaces.bstrVal = ::SysAllocString(L"xmlns:t='http://schemas.microsoft.com/windows/2004/02/mit/task'");
    document_->setProperty(Text(L"SelectionNamespaces"), namespaces);
    ::VariantClear(&namespaces);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    BSTR text = ::SysAllocString(xml.c_str());
    document_->loadXML(text, &loaded);
    ::SysFreeString(text);
    loaded_ = loaded == VARIANT_TRUE;
  }

  bool Loaded() const { return loaded_; }

  // The text of the node at `path` ("Triggers/LogonTrigger/UserId"), or "(missing)".
  std::wstring Value(const std::wstring& path) {
    if (!loaded_) return L"(not loaded)";
    std::wstring query = L"/t:Task";
    size_t start = 0;
    while (start <= path.size()) {
      const size_t end = path.find(L'/', start);
      query += L"/t:" + path.substr(start, end - start);
      if (end == std::wstring::npos) break;
      start = end + 1;
    }
    win::ComPtr<IXMLDOMNode> node;
    BSTR expression = ::SysAllocString(query.c_str());
    const HRESULT found = document_->selectSingleNode(expression, node.put());
    ::SysFreeString(expression);
    if (found != S_OK || !node) return L"(missing)";
    BSTR content = nullptr;
    node->get_text(&content);
    std::wstring value = content ? content : L"";
    ::SysFreeString(content);
    return value;
  }

 private:
  static BSTR Text(const wchar_t* text) {
    static thread_local BSTR last = nullptr;
    ::SysFreeString(last);
    last = ::SysAllocString(text);
    return last;
  }

  win::ComPtr<IXMLDOMDocument2> document_;
  bool loaded_ = false;
};

// The task's definition as the Task Scheduler keeps it; empty when it cannot be read.
std::wstring StoredTaskXml(const std::wstring& taskName) {
  win::ComPtr<ITaskService> service;
  if (FAILED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                service.put_void())))
    return L"";
  VARIANT none;
  ::VariantInit(&none);
  win::ComPtr<ITaskFolder> root;
  win::ComPtr<IRegisteredTask> task;
  BSTR folderName = ::SysAllocString(L"\\");
  BSTR name = ::SysAllocString(taskName.c_str());
  const bool found = SUCCEEDED(service->Connect(none, none, none, none)) &&
                     SUCCEEDED(service->GetFolder(folderName, root.put())) && SUCCEEDED(root->GetTask(name, task.put()));
  ::SysFreeString(folderName);
  ::SysFreeString(name);
  BSTR xml = nullptr;
  if (!found || FAILED(task->get_Xml(&xml))) return L"";
  std::wstring text = xml ? std::wstring(xml, ::SysStringLen(xml)) : L"";
  ::SysFreeString(xml);
  return text;
}

class LogonTaskRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    sid_ = CurrentUserSid();
    // A name of its own, so that a task of the real program stays untouched.
    name_ = L"Brimvault Test " + sid_;
    DeleteLogonTask(name_);
  }
  void TearDown() override { DeleteLogonTask(name_); }

  win::ComApartment com_;
  std::wstring sid_;
  std::wstring name_;
};

TEST_F(LogonTaskRegistration, TheUserIsNamedByHisSid) {
  EXPECT_EQ(sid_.rfind(L"S-1-5-", 0), 0u) << sid_;
  EXPECT_EQ(LogonTaskName(sid_), L"Brimvault Autostart " + sid_);
}

TEST_F(LogonTaskRegistration, IsRegisteredReplacedAndDeleted) {
  EXPECT_FALSE(ReadLogonTask(name_));
  RegisterLogonTask(name_, sid_, L"C:\\Old Place\\brimvault.exe");
  EXPECT_TRUE(ReadLogonTask(name_));
  // Turning the automatic backup on again after the program moved replaces the task.
  RegisterLogonTask(name_, sid_, OwnPath());
  EXPECT_TRUE(ReadLogonTask(name_));
  DeleteLogonTask(name_);
  EXPECT_FALSE(ReadLogonTask(name_));
  // Deleting a task that is gone changes nothing and does not fail.
  EXPECT_NO_THROW(DeleteLogonTask(name_));
}

TEST_F(LogonTaskRegistration, StartsTheProgramWithAutoAtLogOnWithHighestRights) {
  // The definition as the system's XML parser reads it: markup in the path stays text.
  const std::wstring program = OwnPath();
  TaskDocument sent(LogonTaskXml(sid_, program));
  ASSERT_TRUE(sent.Loaded());
  EXPECT_EQ(sent.Value(L"Triggers/LogonTrigger/UserId"), sid_);
  EXPECT_EQ(sent.Value(L"Triggers/LogonTrigger/Enabled"), L"true");
  EXPECT_EQ(sent.Value(L"Principals/Principal/UserId"), sid_);
  EXPECT_EQ(sent.Value(L"Principals/Principal/RunLevel"), L"HighestAvailable");
  EXPECT_EQ(sent.Value(L"Actions/Exec/Command"), L"\"" + program + L"\"");
  EXPECT_EQ(sent.Value(L"Actions/Exec/Arguments"), L"/auto");
  TaskDocument odd(LogonTaskXml(sid_, L"D:\\Tools & <More>\\brimvault.exe"));
  ASSERT_TRUE(odd.Loaded());
  EXPECT_EQ(odd.Value(L"Actions/Exec/Command"), L"\"D:\\Tools & <More>\\brimvault.exe\"");

  // The definition as the Task Scheduler keeps it.
  RegisterLogonTask(name_, sid_, program);
  TaskDocument stored(StoredTaskXml(name_));
  ASSERT_TRUE(stored.Loaded());
  EXPECT_EQ(stored.Value(L"Settings/ExecutionTimeLimit"), L"PT0S");
  EXPECT_EQ(stored.Value(L"Settings/DisallowStartIfOnBatteries"), L"false");
  EXPECT_EQ(stored.Value(L"Settings/StopIfGoingOnBatteries"), L"false");
  EXPECT_EQ(stored.Value(L"Settings/Priority"), L"5");
  if (RunsUnderWine()) {
    // Wine's Task Scheduler keeps only a task's settings; triggers, principal and actions are
    // dropped on registration, so they can be checked only on Windows.
    GTEST_LOG_(INFO) << "Wine keeps no trigger, principal or action of a registered task";
    return;
  }
  EXPECT_EQ(stored.Value(L"Triggers/LogonTrigger/Enabled"), L"true");
  EXPECT_NE(stored.Value(L"Triggers/LogonTrigger/UserId"), L"(missing)");
  EXPECT_EQ(stored.Value(L"Principals/Principal/RunLevel"), L"HighestAvailable");
  EXPECT_EQ(stored.Value(L"Actions/Exec/Command"), L"\"" + program + L"\"");
  EXPECT_EQ(stored.Value(L"Actions/Exec/Arguments"), L"/auto");
}

TEST_F(LogonTaskRegistration, IsReadBackWithItsProgramAndNoStartOnDemand) {
  EXPECT_FALSE(ReadLogonTask(name_));
  const std::wstring program = OwnPath();
  RegisterLogonTask(name_, sid_, program);
  const std::optional<RegisteredLogonTask> task = ReadLogonTask(name_);
  ASSERT_TRUE(task);
  EXPECT_FALSE(task->allowsStartOnDemand);
  if (RunsUnderWine()) {
    // Wine drops a registered task's actions (see above).
    GTEST_LOG_(INFO) << "Wine keeps no action of a registered task: " << task->commands.size();
  } else {
    ASSERT_EQ(task->commands.size(), 1u);
    EXPECT_TRUE(TaskCommandNamesProgram(task->commands[0], program)) << task->commands[0];
  }
  DeleteLogonTask(name_);
  EXPECT_FALSE(ReadLogonTask(name_));
}

}  // namespace
}  // namespace brv::schedule
