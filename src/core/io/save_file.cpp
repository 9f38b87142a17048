/*
 * Turns a pass phrase into a key and uses it to seal a text into one self-contained byte string,
 * or to open such a string again. Sealing writes the header first, then encrypts behind it with
 * that header authenticated; opening checks size and header before it decrypts. The state shared
 * between calls is the one-time libsodium start and a mutex-guarded key cache.
 */
#include "core/io/save_file.h"

#include <sodium.h>

#include <deque>
#include <mutex>
#include <utility>

namespace hx::save_file {

namespace {

bool sodium_ready() {
    // sodium_init gives 1 when already started, so only a negative result is failure; the static
    // keeps the first answer for the whole process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Separates our key from any other use of the same phrase; 16 to 64 bytes as BLAKE2b wants.
constexpr std::string_view key_context = "hexstead save key v1";

const unsigned char* bytes_of(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

Key derive_key(std::string_view pass_phrase) {
    static std::mutex mutex;
    static std::deque<std::pair<std::string, Key>> cache;
    // Held through the derivation too, so two threads asking for a new phrase cannot both add it.
    std::lock_guard lock(mutex);
    for (const auto& [phrase, key] : cache)
        if (phrase == pass_phrase) return key;
    Key key;
    sodium_ready();
    crypto_generichash(key.bytes.data(), key.bytes.size(), bytes_of(pass_phrase), pass_phrase.size(),
                       bytes_of(key_context), key_context.size());
    cache.emplace_back(std::string(pass_phrase), key);
    return key;
}

std::string seal_with_nonce(std::string_view text, const Key& key, const Nonce& nonce) {
    static_assert(nonce_size == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    static_assert(tag_size == crypto_aead_xchacha20poly1305_ietf_ABYTES);
    if (!sodium_ready()) return {};
    std::string out;
    // A 10-byte text takes 29 + 10 + 16 = 55 bytes.
    out.resize(header_size + text.size() + tag_size);
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    std::copy(magic.begin(), magic.end(), p);
    p[4] = format;
    std::copy(nonce.begin(), nonce.end(), p + 5);
    unsigned long long written = 0;
    // The header at p must be complete by now, because it is read here as additional data.
    crypto_aead_xchacha20poly1305_ietf_encrypt(p + header_size, &written, bytes_of(text), text.size(), p,
                                               header_size, nullptr, nonce.data(), key.bytes.data());
    out.resize(header_size + static_cast<std::size_t>(written));
    return out;
}

std::string seal(std::string_view text, const Key& key) {
    if (!sodium_ready()) return {};
    Nonce nonce;
    // A nonce must not repeat under one key; 24 random bytes make that negligible without a stored
    // counter.
    randombytes_buf(nonce.data(), nonce.size());
    return seal_with_nonce(text, key, nonce);
}

std::optional<std::string> open(std::string_view bytes, const Key& key) {
    // The size check comes first: it keeps bytes[4] in range and the subtraction below from
    // wrapping. The shortest accepted input, 45 bytes, holds an empty text, which is returned as
    // an empty string rather than nullopt.
    if (!sodium_ready() || bytes.size() < header_size + tag_size) return std::nullopt;
    if (bytes.substr(0, magic.size()) != magic || static_cast<unsigned char>(bytes[4]) != format)
        return std::nullopt;
    const unsigned char* p = bytes_of(bytes);
    std::string text;
    text.resize(bytes.size() - header_size - tag_size);
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(text.data()), &written,
                                                   nullptr, p + header_size, bytes.size() - header_size, p,
                                                   header_size, p + 5, key.bytes.data()) != 0)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(written));
    return text;
}

}  // namespace hx::save_file
