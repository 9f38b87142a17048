/*
 * Turns the raw body of a request into a typed submission, or into a status and a reason.
 * check_submission first settles the size, the JSON shape and the exact set of keys for the board,
 * then checks the fields one by one, and compares the hash last, when the uuid and salt it is
 * built from are known to be well formed. Malformed input gives 400, a wrong hash 403.
 * submission_key condenses a submission into the key by which the store recognises a repeat.
 */
#include "submission_check.h"

#include <sodium.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/backend/player_name.h"
#include "core/backend/submission.h"

namespace hx::service {

namespace {

using Json = nlohmann::json;

CheckResult refuse(std::string why) {
    return {400, std::move(why), std::nullopt};
}

bool is_lower_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Lowercase 8-4-4-4-12 with the version 4 and variant bits, as the game makes them.
bool is_uuid_v4(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !is_lower_hex(s[i])) return false;
    }
    return s[14] == '4' && (s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
}

// JSON integers only: no reals, no booleans, nothing beyond the largest score.
std::optional<std::int64_t> whole(const Json& v) {
    // The parser stores non-negative integers as unsigned, so the comparison is made before the
    // cast; a value above the signed range would turn negative otherwise. Negative numbers pass
    // through below and are left to the caller's range check.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(MAX_SCORE)) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

// Returns the reason for refusal, so nothing means the name is accepted. The name isn't repaired:
// one that cleaning would change is refused.
std::optional<std::string> check_name(const Json& v) {
    if (!v.is_string()) return "name must be a string";
    const auto& encoded = v.get_ref<const std::string&>();
    // Each character takes at most four UTF-8 bytes, each byte at most three encoded characters.
    if (encoded.empty() || encoded.size() > MAX_PLAYER_NAME_CHARS * 12) return "name has the wrong length";
    if (!is_percent_encoded(encoded)) return "name is not percent-encoded";
    auto decoded = percent_decode(encoded);
    if (!decoded) return "name is not percent-encoded";
    auto chars = utf8_length(*decoded);
    if (!chars) return "name is not UTF-8";
    if (*chars == 0 || *chars > MAX_PLAYER_NAME_CHARS) return "name has the wrong length";
    if (clean_player_name(*decoded) != *decoded) return "name holds control characters";
    return std::nullopt;
}

const std::vector<std::string>& keys_of(Board board) {
    static const std::vector<std::string> daily = {"salt", "hash", "uuid", "name", "score", "won"};
    static const std::vector<std::string> monthly = {"salt", "hash", "uuid", "name", "score", "hagalaz"};
    static const std::vector<std::string> gauntlet = {"salt",  "hash", "uuid",   "name",
                                                      "score", "won",  "attempt"};
    switch (board) {
        case Board::DAILY:
            return daily;
        case Board::MONTHLY:
            return monthly;
        case Board::GAUNTLET:
            return gauntlet;
    }
    return daily;
}

}  // namespace

CheckResult check_submission(Board board, std::string_view body, std::string_view check_text) {
    if (body.size() > MAX_BODY_BYTES) return refuse("body too large");
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refuse("body is not a JSON object");
    const auto& keys = keys_of(board);
    // A daily or gauntlet body may carry its run (check_run plays it); nothing else is extra.
    const bool has_run = board != Board::MONTHLY && j.contains("run");
    // With the count right and each expected key present, no other key fits in. A daily body with
    // a run has 7 keys; adding attempt makes 8 and is refused, as is a monthly body with a run, 7
    // against 6.
    if (j.size() != keys.size() + (has_run ? 1 : 0)) return refuse("body has the wrong keys");
    for (const auto& k : keys)
        if (!j.contains(k)) return refuse("missing key " + k);

    CheckedSubmission s;
    s.board = board;

    const Json& salt = j["salt"];
    if (!salt.is_string()) return refuse("salt must be a string");
    const auto& salt_text = salt.get_ref<const std::string&>();
    // At most four digits keep std::stoi from throwing. Without a leading zero each number has a
    // single spelling, so "0123" can't stand beside "123".
    if (salt_text.empty() || salt_text.size() > 4 || salt_text[0] == '0' ||
        !std::all_of(salt_text.begin(), salt_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return refuse("salt is not a number");
    s.salt = std::stoi(salt_text);
    if (s.salt < SALT_MIN || s.salt > SALT_MAX) return refuse("salt out of range");

    const Json& hash = j["hash"];
    if (!hash.is_string()) return refuse("hash must be a string");
    s.hash = hash.get<std::string>();
    if (s.hash.size() != 64 || !std::all_of(s.hash.begin(), s.hash.end(), is_lower_hex))
        return refuse("hash is not 64 lowercase hex digits");

    const Json& uuid = j["uuid"];
    if (!uuid.is_string() || !is_uuid_v4(uuid.get_ref<const std::string&>()))
        return refuse("uuid is not a version 4 UUID");
    s.uuid = uuid.get<std::string>();

    if (auto why = check_name(j["name"])) return refuse(*why);
    s.name = j["name"].get<std::string>();

    auto score = whole(j["score"]);
    if (!score || *score < 0 || *score > MAX_SCORE) return refuse("score out of range");
    s.score = *score;

    if (j.contains("won")) {
        auto won = whole(j["won"]);
        if (!won || (*won != 0 && *won != 1)) return refuse("won must be 0 or 1");
        s.won = static_cast<int>(*won);
    }
    if (j.contains("hagalaz")) {
        auto h = whole(j["hagalaz"]);
        if (!h || *h < 0 || *h > 4) return refuse("hagalaz out of range");
        s.hagalaz = static_cast<int>(*h);
        s.won = 1;  // only a saga of six won settlements is submitted
    }
    if (j.contains("attempt")) {
        auto a = whole(j["attempt"]);
        if (!a || *a < 1 || *a > 3) return refuse("attempt out of range");
        s.attempt = static_cast<int>(*a);
        // A gauntlet score above 0 goes with won 1 and a score of 0 with won 0; a score of 12 with
        // won 0 is refused.
        if (s.won != (s.score > 0 ? 1 : 0)) return refuse("won does not match the score");
    }

    // Only the run is moved out: salt_text still refers to a string inside j and is used for the
    // hash below.
    if (has_run) s.run = std::move(j["run"]);

    std::string expected = salted_hash(s.uuid, check_text, salt_text);
    // sodium_memcmp takes the same time wherever the first difference lies. It reads
    // expected.size() characters from both sides, so expected must not be longer than the 64
    // digits checked above.
    if (sodium_memcmp(expected.data(), s.hash.data(), expected.size()) != 0)
        return {403, "hash does not match", std::nullopt};
    return {200, {}, std::move(s)};
}

// The newlines keep neighbouring fields apart, so 1 and 23 don't read like 12 and 3. A missing
// hagalaz or attempt counts as -1, which lies outside both accepted ranges. Changing the order or
// the separator would give a repeated submission a key other than the stored one, and it would no
// longer be recognised as a retry.
std::string submission_key(const CheckedSubmission& s) {
    std::string text = board_info(s.board).cache_key;
    for (const std::string& part :
         {s.uuid, std::to_string(s.salt), s.hash, s.name, std::to_string(s.score), std::to_string(s.won),
          std::to_string(s.hagalaz.value_or(-1)), std::to_string(s.attempt.value_or(-1))})
        text.append("\n").append(part);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace hx::service
