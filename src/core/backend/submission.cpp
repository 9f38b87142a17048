/*
 * Builds the JSON body for a board's result. The salt becomes text once, and that same text goes
 * into both the body and the hash, so the two agree. The name is cleaned before it is
 * percent-encoded, and the board decides which keys follow the score.
 */
#include "core/backend/submission.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "core/backend/player_name.h"

namespace hx {

std::string salted_hash(std::string_view uuid, std::string_view check_text, std::string_view salt) {
    std::string text;
    text.reserve(uuid.size() + check_text.size() + salt.size());
    text.append(uuid).append(check_text).append(salt);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Two digits for each of the 32 digest bytes and the terminating zero that sodium_bin2hex
    // writes: 65 characters.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    // The joined text holds the check text, so it is wiped before the string releases it.
    sodium_memzero(text.data(), text.size());
    return hex;
}

std::string submission_body(Board board, const SubmissionFields& f, std::string_view check_text) {
    std::string salt = std::to_string(f.salt);
    std::string name = clean_player_name(f.name);
    // Cleaning can leave nothing, for example when a name holds only control characters.
    if (name.empty()) name = "Anonymous";
    nlohmann::ordered_json body;
    body["salt"] = salt;
    body["hash"] = salted_hash(f.uuid, check_text, salt);
    body["uuid"] = f.uuid;
    body["name"] = percent_encode(name);
    body["score"] = f.score;
    switch (board) {
        case Board::DAILY:
            body["won"] = f.won;
            break;
        case Board::MONTHLY:
            body["hagalaz"] = f.hagalaz;
            break;
        case Board::GAUNTLET:
            body["won"] = f.won;
            body["attempt"] = f.attempt;
            break;
    }
    if (board != Board::MONTHLY && !f.run.is_null()) body["run"] = f.run;
    // A damaged profile may hold a uuid that is not UTF-8; replace rather than throw.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hx
