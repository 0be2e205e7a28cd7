#pragma once
// SHA-256 of member data, from the platform: OpenSSL's libcrypto, or the system's CNG on
// Windows. A CRC-32 finds damage, but anyone may make other bytes with the same CRC; data
// taken over from an earlier archive is trusted only on this hash.
#include <array>
#include <cstddef>
#include <cstdint>

namespace brv::zip {

using StrongHash = std::array<uint8_t, 32>;

// The SHA-256 of `size` bytes; any thread may call it. Throws when the platform offers none.
StrongHash StrongHashOf(const void* data, size_t size);

}  // namespace brv::zip
