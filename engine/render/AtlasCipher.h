#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/Files.h"

namespace engine {

// Encrypted atlas textures. The file is "NCZ1", a 12-byte nonce, a 16-byte tag, then the image file (a PNG)
// sealed with AES-128-GCM under the atlas key. The key's four 32-bit parts are taken big-endian, part 0 first.
// The key is set once, before the first atlas loads.
void setAtlasKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);

namespace atlas {
using Key = std::array<uint32_t, 4>;
// Whether the bytes start like an encrypted texture.
bool isEncrypted(const Bytes& bytes);
// The image bytes, or nothing when the key is wrong or the bytes are damaged; by default under the key set above.
std::optional<Bytes> decrypt(const Bytes& sealed);
std::optional<Bytes> decrypt(const Bytes& sealed, const Key& key);
// For the asset baker and tests: seals image bytes under a key. The nonce is drawn from the key and the bytes, so a
// picture always seals to the same file and two different pictures never share a nonce.
Bytes encrypt(const Bytes& plain, const Key& key);
}  // namespace atlas

}  // namespace engine
