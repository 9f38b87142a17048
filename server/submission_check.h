#pragma once
// What the service accepts as a submission: a JSON object with exactly the keys of its board, each of
// the right type, range and length, and a hash that matches uuid + check text + salt.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/backend/boards.h"

namespace hx::service {

// A body carries its run, which a 30-year daily keeps well below this.
inline constexpr std::size_t MAX_BODY_BYTES = 4u << 20;
inline constexpr std::int64_t MAX_SCORE = 1000000;

struct CheckedSubmission {
    Board board = Board::DAILY;
    std::string uuid;
    std::string name;  // percent-encoded, as sent
    int salt = 0;
    std::string hash;
    std::int64_t score = 0;
    int won = 0;
    std::optional<int> hagalaz;
    std::optional<int> attempt;
    // The daily's or gauntlet's recorded run, as sent; null when the body had none.
    nlohmann::json run;
    // The run as it is kept (read and written again, so its spacing changes nothing) and the SHA-256 of
    // that text in hex; both empty when there is no run to keep.
    std::string run_text;
    std::string run_digest;
};

struct CheckResult {
    int status = 400;  // 200 when accepted, 400 for a malformed body, 403 for a wrong hash
    std::string error;
    std::optional<CheckedSubmission> submission;
    // What went wrong in more words, for the service's log only.
    std::string detail;
};

CheckResult check_submission(Board board, std::string_view body, std::string_view check_text);

// The identity of a body's content: two bodies with the same key are one submission (a retry).
std::string submission_key(const CheckedSubmission& s);

}  // namespace hx::service
