#include <openssl/evp.h>

#include <stdexcept>

#include "zip/strong_hash.hpp"

namespace brv::zip {

StrongHash StrongHashOf(const void* data, size_t size) {
  StrongHash hash{};
  unsigned int length = 0;
  if (EVP_Digest(data, size, hash.data(), &length, EVP_sha256(), nullptr) != 1 || length != hash.size())
    throw std::runtime_error("SHA-256 is not available");
  return hash;
}

}  // namespace brv::zip
