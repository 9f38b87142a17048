// The service's check of a submission body, two ways. An even first byte: the rest is a body from
// anyone, which is refused with 400 or 403 or accepted with every field in its range, never a crash.
// An odd first byte: the rest fills the fields of a body as the game builds it (any bytes for the
// name), which the service must accept as it was sent: client and service never disagree on a body.
#include "submission_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/backend/player_name.h"
#include "core/backend/submission.h"

namespace {

using namespace hx;
using hx::service::CheckResult;

constexpr const char* CHECK = "fuzz-check-txt";

void require(bool holds) {
    if (!holds) __builtin_trap();
}

void check_accepted(Board board, const hx::service::CheckedSubmission& s) {
    require(s.board == board);
    require(s.uuid.size() == 36);
    require(s.salt >= SALT_MIN && s.salt <= SALT_MAX);
    require(s.hash == salted_hash(s.uuid, CHECK, std::to_string(s.salt)));
    require(s.score >= 0 && s.score <= hx::service::MAX_SCORE);
    require(s.won == 0 || s.won == 1);
    require(s.hagalaz.has_value() == (board == Board::MONTHLY));
    require(s.attempt.has_value() == (board == Board::GAUNTLET));
    require(!s.hagalaz || (*s.hagalaz >= 0 && *s.hagalaz <= 4));
    require(!s.attempt || (*s.attempt >= 1 && *s.attempt <= 3));
    auto name = percent_decode(s.name);
    require(name && is_percent_encoded(s.name));
    auto chars = utf8_length(*name);
    require(chars && *chars >= 1 && *chars <= MAX_PLAYER_NAME_CHARS && clean_player_name(*name) == *name);
    (void)hx::service::submission_key(s);
}

// A version 4 UUID from sixteen bytes, as the game's profile holds one.
std::string uuid_from(FuzzedDataProvider& in) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back('-');
        int nibble = in.ConsumeIntegralInRange(0, 15);
        if (i == 12) nibble = 4;
        if (i == 16) nibble = 8 | (nibble & 3);
        out.push_back(hex[nibble]);
    }
    return out;
}

void game_body(Board board, FuzzedDataProvider& in) {
    SubmissionFields f;
    f.uuid = uuid_from(in);
    f.salt = in.ConsumeIntegralInRange(SALT_MIN, SALT_MAX);
    f.score = in.ConsumeIntegralInRange<std::int64_t>(0, hx::service::MAX_SCORE);
    f.won = board == Board::GAUNTLET ? (f.score > 0 ? 1 : 0) : in.ConsumeIntegralInRange(0, 1);
    f.hagalaz = in.ConsumeIntegralInRange(0, 4);
    f.attempt = in.ConsumeIntegralInRange(1, 3);
    f.name = in.ConsumeRemainingBytesAsString();
    std::string body = submission_body(board, f, CHECK);
    CheckResult r = hx::service::check_submission(board, body, CHECK);
    require(r.status == 200 && r.submission.has_value());
    check_accepted(board, *r.submission);
    require(r.submission->uuid == f.uuid && r.submission->salt == f.salt && r.submission->score == f.score);
    // A body for the right board with another check text is a stranger's: 403, never 200.
    require(hx::service::check_submission(board, body, "other-check-tx").status == 403);
}

void any_body(Board board, std::string_view body) {
    CheckResult r = hx::service::check_submission(board, body, CHECK);
    require(r.status == 200 || r.status == 400 || r.status == 403);
    require(r.submission.has_value() == (r.status == 200));
    require(r.status == 200 || !r.error.empty());
    if (r.submission) check_accepted(board, *r.submission);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto board = static_cast<Board>((data[0] >> 1) % 3);
    if (data[0] & 1) {
        FuzzedDataProvider in(data + 1, size - 1);
        game_body(board, in);
    } else {
        any_body(board, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
    return 0;
}
