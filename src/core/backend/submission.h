#pragma once
// Submission bodies. Every body carries a fresh salt and the hash of uuid + check text + salt, so the
// service can tell the game's submissions from others; a retry resends the body unchanged.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/backend/boards.h"

namespace hx {

inline constexpr int SALT_MIN = 100;
inline constexpr int SALT_MAX = 1099;

// SHA-256 of uuid, check text and salt text joined without separators, as 64 lowercase hex digits.
std::string salted_hash(std::string_view uuid, std::string_view check_text, std::string_view salt);

struct Submission {
    Board board = Board::DAILY;
    std::string path;
    std::string body;
    // Tells this submission's answers apart from those of other requests; retries keep it.
    std::uint64_t serial = 0;
};

struct SubmissionFields {
    std::string uuid;
    std::string name;  // as the profile holds it; cleaned and encoded here
    int salt = SALT_MIN;
    std::int64_t score = 0;
    int won = 0;
    int hagalaz = 0;
    int attempt = 1;
    // The run that gave the result (daily and gauntlet), which the service plays again; null: none.
    nlohmann::ordered_json run;
};

// The JSON text for a board, with the keys that board takes, in a fixed order.
std::string submission_body(Board board, const SubmissionFields& f, std::string_view check_text);

}  // namespace hx
