/*
 * Reaches the scheduler's root folder through COM, leaving the apartment initialised because the
 * caller goes on using the folder.
 */
#include "driver_tasks.hpp"

#include <oleauto.h>

namespace brvdriver {

ITaskFolder* OpenRootTaskFolder() {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ITaskService* service = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                reinterpret_cast<void**>(&service)))) {
    return nullptr;
  }
  VARIANT none;
  ::VariantInit(&none);
  ITaskFolder* root = nullptr;
  BSTR rootName = ::SysAllocString(L"\\");
  // Four empty variants mean the local computer and the current user; GetFolder runs only after
  // Connect has succeeded.
  if (FAILED(service->Connect(none, none, none, none)) || FAILED(service->GetFolder(rootName, &root))) root = nullptr;
  ::SysFreeString(rootName);
  // The folder keeps its own reference to the connection.
  service->Release();
  return root;
}

}  // namespace brvdriver
