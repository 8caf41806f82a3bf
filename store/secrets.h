#pragma once
// Passwords and tokens. Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, written as
// "pbkdf2-sha256$ITERATIONS$SALT$HASH" (hex) so the cost can rise later without breaking old
// accounts. Tokens and ids come from the system's cryptographic random source, and tokens are
// kept only as their SHA-256 digest, so a copied database opens nobody's node.

#include <optional>
#include <string>
#include <string_view>

namespace lumidell::store {

// 600,000 rounds is the usual advice for PBKDF2-HMAC-SHA256 today; tests pass a small count.
inline constexpr int kDefaultPasswordIterations = 600'000;

// `bytes` random bytes as lower-case hex; nullopt when the random source fails.
std::optional<std::string> RandomHex(std::size_t bytes);

std::optional<std::string> HashPassword(std::string_view password, int iterations);
// False for a wrong password and for a stored text of any other form.
bool VerifyPassword(std::string_view password, std::string_view stored);

// SHA-256 of the token's text, as hex.
std::string TokenDigest(std::string_view token);

bool IsLowerHex(std::string_view text, std::size_t digits);

}  // namespace lumidell::store
