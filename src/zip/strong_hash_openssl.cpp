#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "zip/strong_hash.hpp"

namespace brv::zip {

StrongHash StrongHashOf(const void* data, size_t size) {
  // SHA-256 is the same whatever the system's OpenSSL configuration names; reading it would
  // only cost time and memory.
  static const bool initialised = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) == 1;
  if (!initialised) throw std::runtime_error("OpenSSL cannot be initialised");
  StrongHash hash{};
  unsigned int length = 0;
  if (EVP_Digest(data, size, hash.data(), &length, EVP_sha256(), nullptr) != 1 || length != hash.size())
    throw std::runtime_error("SHA-256 is not available");
  return hash;
}

}  // namespace brv::zip
