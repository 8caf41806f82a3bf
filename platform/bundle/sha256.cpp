/*
 * Feeds pieces of bytes to an OpenSSL SHA-256 context and gives the digest as text. One flag, ok,
 * carries the state: it turns false when a step fails or the digest has been taken, after which
 * Update does nothing and HexDigest returns "unavailable".
 */
#include "platform/bundle/sha256.h"

#include <openssl/evp.h>

namespace lumidell::platform {

struct Sha256::Impl {
  // Declared before ok, whose initialiser uses it.
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  bool ok = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
  ~Impl() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) {
  if (impl_->ok) impl_->ok = EVP_DigestUpdate(impl_->context, bytes.data(), bytes.size()) == 1;
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // A failed digest gives a text no expected value equals.
  if (!impl_->ok || EVP_DigestFinal_ex(impl_->context, digest, &size) != 1) return "unavailable";
  impl_->ok = false;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: 0xAF gives "af".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 sha;
  sha.Update(bytes);
  return sha.HexDigest();
}

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace lumidell::platform
