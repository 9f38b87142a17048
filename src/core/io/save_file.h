#pragma once
// The sealed container of a save file:
//   "HXSV"  format byte  24-byte nonce  |  XChaCha20-Poly1305 ciphertext of the text (with its tag)
// The 29-byte header is the AEAD's additional data, so a changed magic, format or nonce fails the
// tag like any other damage. Opening never trusts a byte it has not authenticated.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hx::save_file {

inline constexpr std::string_view magic = "HXSV";
inline constexpr unsigned char format = 1;
inline constexpr std::size_t nonce_size = 24;
inline constexpr std::size_t header_size = 4 + 1 + nonce_size;
inline constexpr std::size_t tag_size = 16;

struct Key {
    std::array<unsigned char, 32> bytes{};
    friend bool operator==(const Key&, const Key&) = default;
};
using Nonce = std::array<unsigned char, nonce_size>;

// The key of a pass phrase: keyed BLAKE2b (crypto_generichash) of the phrase. The phrase ships with
// the game, so a slow password hash would only delay start-up without protecting anything; this takes
// microseconds. Each phrase is derived once per process and then served from a cache.
Key derive_key(std::string_view pass_phrase);

// The sealed bytes of a text, under a fresh random nonce. Empty only if libsodium cannot start.
std::string seal(std::string_view text, const Key& key);
// The same with a given nonce, for reproducible test data (fuzz seeds); never for real saves.
std::string seal_with_nonce(std::string_view text, const Key& key, const Nonce& nonce);

// The text, or nullopt for anything that is not a file sealed with this key: truncated, damaged,
// another key, another format, someone else's file.
std::optional<std::string> open(std::string_view bytes, const Key& key);

}  // namespace hx::save_file
