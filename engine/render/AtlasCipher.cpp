/*
 * Seals and opens atlas images through OpenSSL's EVP interface. Both directions expand the key
 * words in the same way and rely on the same header offsets, so a change to either must be made on
 * both sides. The decrypt() without a key argument uses a global that is read and written without
 * a lock.
 */
#include "render/AtlasCipher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

constexpr char kMagic[4] = {'N', 'C', 'Z', '1'};
// 4 + 12 + 16 = 32, the offset at which the sealed image starts.
constexpr size_t kNonce = 12, kTag = 16, kHeader = 4 + kNonce + kTag;
atlas::Key atlasKey{};

// Each word gives its highest byte first: 0x01020304 becomes 01 02 03 04.
std::array<uint8_t, 16> keyBytes(const atlas::Key& key) {
  std::array<uint8_t, 16> out{};
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b) out[size_t(i * 4 + b)] = uint8_t(key[size_t(i)] >> (24 - 8 * b));
  return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

void setAtlasKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) { atlasKey = {k0, k1, k2, k3}; }

bool atlas::isEncrypted(const Bytes& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0; }

std::optional<Bytes> atlas::decrypt(const Bytes& sealed) { return decrypt(sealed, atlasKey); }

std::optional<Bytes> atlas::decrypt(const Bytes& sealed, const Key& k) {
  // The size test also keeps the subtraction below from wrapping; exactly 32 bytes means an empty
  // body.
  if (!isEncrypted(sealed) || sealed.size() < kHeader) return std::nullopt;
  auto key = keyBytes(k);
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const uint8_t* nonce = sealed.data() + 4;
  const uint8_t* tag = nonce + kNonce;
  const uint8_t* body = tag + kTag;
  int bodySize = int(sealed.size() - kHeader);
  Bytes plain(size_t(bodySize) + 16);
  int n = 0, last = 0;
  // The nonce length must be set before the nonce, and the tag before the final call. Only that
  // call checks the tag, so the bytes already written to plain must not be used until it succeeds.
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_DecryptUpdate(ctx.get(), plain.data(), &n, body, bodySize) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTag), const_cast<uint8_t*>(tag)) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), plain.data() + n, &last) == 1;
  if (!ok) return std::nullopt;
  plain.resize(size_t(n + last));
  return plain;
}

Bytes atlas::encrypt(const Bytes& plain, const Key& k) {
  auto key = keyBytes(k);
  Bytes out(kHeader + plain.size() + 16);
  std::memcpy(out.data(), kMagic, 4);
  uint8_t* nonce = out.data() + 4;
  uint8_t* tag = nonce + kNonce;
  uint8_t* body = tag + kTag;
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned digestSize = 0;
  // The nonce is the first 12 of the digest's 32 bytes. It has to depend on the image, since GCM
  // breaks down when one key and nonce seal different data.
  HMAC(EVP_sha256(), key.data(), int(key.size()), plain.data(), plain.size(), digest, &digestSize);
  std::memcpy(nonce, digest, kNonce);
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int n = 0, last = 0;
  // The tag exists only after the final call, so it is fetched last, into the gap left in the
  // header. A failure gives empty bytes.
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_EncryptUpdate(ctx.get(), body, &n, plain.data(), int(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), body + n, &last) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTag), tag) == 1;
  if (!ok) return {};
  out.resize(kHeader + size_t(n + last));
  return out;
}

}  // namespace engine
