// SHA-256 through CNG. bcrypt.dll is loaded from the system folder alone, never through the
// search path: the program runs elevated, and a DLL of that name beside it could be anyone's.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "zip/strong_hash.hpp"

namespace brv::zip {
namespace {

using OpenProvider = NTSTATUS(WINAPI*)(BCRYPT_ALG_HANDLE*, LPCWSTR, LPCWSTR, ULONG);
using CreateHash = NTSTATUS(WINAPI*)(BCRYPT_ALG_HANDLE, BCRYPT_HASH_HANDLE*, PUCHAR, ULONG, PUCHAR, ULONG, ULONG);
using HashData = NTSTATUS(WINAPI*)(BCRYPT_HASH_HANDLE, PUCHAR, ULONG, ULONG);
using FinishHash = NTSTATUS(WINAPI*)(BCRYPT_HASH_HANDLE, PUCHAR, ULONG, ULONG);
using DestroyHash = NTSTATUS(WINAPI*)(BCRYPT_HASH_HANDLE);

// GetProcAddress gives every function one type; the cast through void* says we know its own.
template <typename F>
F Function(HMODULE dll, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll, name)));
}

// The provider, opened once for the process and shared by every thread, as CNG allows.
struct Sha256Provider {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  CreateHash create = nullptr;
  HashData hashData = nullptr;
  FinishHash finish = nullptr;
  DestroyHash destroy = nullptr;

  Sha256Provider() {
    HMODULE dll = ::LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!dll) return;
    auto open = Function<OpenProvider>(dll, "BCryptOpenAlgorithmProvider");
    create = Function<CreateHash>(dll, "BCryptCreateHash");
    hashData = Function<HashData>(dll, "BCryptHashData");
    finish = Function<FinishHash>(dll, "BCryptFinishHash");
    destroy = Function<DestroyHash>(dll, "BCryptDestroyHash");
    if (!open || !create || !hashData || !finish || !destroy) return;
    if (open(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0) algorithm = nullptr;
  }
};

const Sha256Provider& Provider() {
  static const Sha256Provider provider;
  if (!provider.algorithm) throw std::runtime_error("SHA-256 is not available from the system's CNG");
  return provider;
}

}  // namespace

StrongHash StrongHashOf(const void* data, size_t size) {
  const Sha256Provider& p = Provider();
  BCRYPT_HASH_HANDLE hash = nullptr;
  // CNG keeps the hash object itself when given no buffer for it (Windows 7 and later).
  if (p.create(p.algorithm, &hash, nullptr, 0, nullptr, 0, 0) < 0) throw std::runtime_error("SHA-256 failed");
  bool ok = true;
  auto* at = static_cast<PUCHAR>(const_cast<void*>(data));
  while (ok && size > 0) {
    const ULONG n = static_cast<ULONG>(std::min<size_t>(size, std::numeric_limits<ULONG>::max()));
    ok = p.hashData(hash, at, n, 0) >= 0;
    at += n;
    size -= n;
  }
  StrongHash out{};
  ok = ok && p.finish(hash, out.data(), static_cast<ULONG>(out.size()), 0) >= 0;
  p.destroy(hash);
  if (!ok) throw std::runtime_error("SHA-256 failed");
  return out;
}

}  // namespace brv::zip
