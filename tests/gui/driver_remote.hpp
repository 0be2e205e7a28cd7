#pragma once
// A block of memory in the process that owns a window, for the messages whose parameters are
// pointers, which another process cannot pass from its own memory.
#include <windows.h>

#include <cstddef>

namespace brvdriver {

class RemoteBlock {
 public:
  RemoteBlock(HWND window, size_t size) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) memory_ = static_cast<BYTE*>(::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  }
  ~RemoteBlock() {
    if (memory_) ::VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    if (process_) ::CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  bool ok() const { return memory_ != nullptr; }
  // An address in the other process, to put into a message or a structure sent there.
  BYTE* at(size_t offset) const { return memory_ + offset; }
  LPARAM param() const { return reinterpret_cast<LPARAM>(memory_); }
  void Write(size_t offset, const void* data, size_t size) { ::WriteProcessMemory(process_, memory_ + offset, data, size, nullptr); }
  void Read(size_t offset, void* data, size_t size) { ::ReadProcessMemory(process_, memory_ + offset, data, size, nullptr); }

 private:
  HANDLE process_ = nullptr;
  BYTE* memory_ = nullptr;
};

}  // namespace brvdriver
