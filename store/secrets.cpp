/*
 * Makes and checks the secrets behind sign-in: random hex text, password hashes and token digests.
 * HashPassword and VerifyPassword share Derive and a layout of four parts split by '$', so a
 * change to the layout or the sizes must be made in both. The salt and the count are read back
 * from the stored text, so a hash made with another count still verifies.
 */
#include "store/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

namespace lumidell::store {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// A stored count outside this range is not ours; refusing it unhashed keeps a damaged or planted
// row from costing seconds of CPU per sign-in (a little over three times today's cost).
constexpr int kMaxIterations = 2'000'000;

std::string ToHex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0x0f];
  }
  return out;
}

// Each pair must be two whole digits: "1g" stops after one digit and fails the end check. Capital
// letters are read too.
std::optional<std::vector<unsigned char>> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
    if (error != std::errc() || end != hex.data() + 2 * i + 2) return std::nullopt;
    out[i] = static_cast<unsigned char>(value);
  }
  return out;
}

// `out` must have room for kHashBytes bytes, and the sizes must fit an int, as OpenSSL takes them.
bool Derive(std::string_view password, const unsigned char* salt, std::size_t saltSize, int iterations,
            unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(saltSize),
                           iterations, EVP_sha256(), static_cast<int>(kHashBytes), out) == 1;
}

}  // namespace

// Capitals are refused because ids and token digests are matched as text, where "AB" and "ab"
// differ.
bool IsLowerHex(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::string> RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) return std::nullopt;
  return ToHex(buffer.data(), buffer.size());
}

std::optional<std::string> HashPassword(std::string_view password, int iterations) {
  unsigned char salt[kSaltBytes];
  unsigned char hash[kHashBytes];
  if (iterations < 1 || RAND_bytes(salt, sizeof salt) != 1) return std::nullopt;
  if (!Derive(password, salt, sizeof salt, iterations, hash)) return std::nullopt;
  // With 600,000 rounds the text is 13 + 1 + 6 + 1 + 32 + 1 + 64 = 118 characters long.
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + ToHex(salt, sizeof salt) + "$" +
         ToHex(hash, sizeof hash);
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = stored.find('$', start);
    // Empty parts are kept, so a doubled '$' raises the number of parts and the form is refused.
    parts.push_back(stored.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  int iterations = 0;
  const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  if (error != std::errc() || end != parts[1].data() + parts[1].size()) return false;
  if (iterations < 1 || iterations > kMaxIterations) return false;
  const auto salt = FromHex(parts[2]);
  const auto expected = FromHex(parts[3]);
  if (!salt || salt->empty() || !expected || expected->size() != kHashBytes) return false;
  unsigned char actual[kHashBytes];
  if (!Derive(password, salt->data(), salt->size(), iterations, actual)) return false;
  // Compares in constant time, so the timing does not show how many leading bytes matched.
  return CRYPTO_memcmp(actual, expected->data(), kHashBytes) == 0;
}

// Unsalted, so the same token gives the same digest and its row can be found by it.
std::string TokenDigest(std::string_view token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  return ToHex(digest, size);
}

}  // namespace lumidell::store
