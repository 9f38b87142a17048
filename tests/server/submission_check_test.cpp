/*
 * Calls the body check, the submission key and the period functions directly, without a running
 * service. The body tests start from one that passes, built by valid(), and the refusal tests
 * mostly change a single thing in it, so the status can be traced to that change: 400 for a wrong
 * shape or value, 403 for a hash that does not match. The period tests pass the time in as Unix
 * seconds, so the results do not depend on the day they run.
 */
#include "submission_check.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/backend/submission.h"
#include "periods.h"

namespace hx::service {
namespace {

// Passed to the check and used for the hash alike; a hash made with any other text is refused.
constexpr const char* CHECK = "abcdefghijklmn";
constexpr const char* UUID = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The keys depend on the board: won on daily, hagalaz on monthly, won and attempt on gauntlet.
// Both a missing and an additional key are refused, so the set must be exact. The salt is text
// while the score is a number, and the hash covers the uuid and salt: a test that changes either
// must make the hash again to be accepted.
nlohmann::ordered_json valid(Board board) {
    nlohmann::ordered_json j;
    j["salt"] = "512";
    j["hash"] = salted_hash(UUID, CHECK, "512");
    j["uuid"] = UUID;
    j["name"] = "%C3%85sa%20R";
    j["score"] = 40;
    if (board != Board::MONTHLY) j["won"] = 1;
    if (board == Board::MONTHLY) j["hagalaz"] = 2;
    if (board == Board::GAUNTLET) j["attempt"] = 3;
    return j;
}

TEST(SubmissionCheck, bodies_the_game_sends_are_accepted) {
    for (const auto& info : BOARDS) {
        auto r = check_submission(info.board, valid(info.board).dump(), CHECK);
        // Stops here on a refusal, because the lines below read a submission that would not be
        // there.
        ASSERT_EQ(r.status, 200) << info.cache_key << ": " << r.error;
        // The name stays percent-encoded in the result, while the salt's text becomes a number.
        EXPECT_EQ(r.submission->name, "%C3%85sa%20R");
        EXPECT_EQ(r.submission->score, 40);
        EXPECT_EQ(r.submission->salt, 512);
    }
    // The bounds themselves.
    auto j = valid(Board::GAUNTLET);
    // Score 0 is accepted only together with won 0: the same score with won 1 is among the refused
    // cases below.
    j["score"] = 0;
    j["won"] = 0;
    j["attempt"] = 1;
    // Both ends of the salt range are included; 99 and 1100 are refused below. The hash is made
    // again for each salt.
    for (const char* salt : {"100", "1099"}) {
        j["salt"] = salt;
        j["hash"] = salted_hash(UUID, CHECK, salt);
        EXPECT_EQ(check_submission(Board::GAUNTLET, j.dump(), CHECK).status, 200) << salt;
    }
}

TEST(SubmissionCheck, malformed_bodies_are_refused_with_400) {
    using Json = nlohmann::ordered_json;
    std::string name200;
    for (int i = 0; i < 200; ++i) name200 += "x";
    // Each letter is two bytes and six characters when escaped, so this is 65 letters, 130 bytes
    // and 390 characters.
    std::string name65_multibyte;
    for (int i = 0; i < 65; ++i) name65_multibyte += "%C3%B8";
    struct Case {
        const char* what;
        Board board;
        const char* key;  // null: remove nothing, change nothing
        Json value;
    };
    // Rows with a changed salt or uuid no longer match their hash either, so getting 400 and not
    // 403 shows that the shape is judged before the hash. Several values are wrong in one respect
    // only: the uuid without hyphens is padded to the usual 36 characters, and the uppercase hash
    // has its full 64. The huge score is the largest unsigned 64-bit number, which would turn into
    // -1 if forced into a signed one.
    const Case cases[] = {
        {"salt as number", Board::DAILY, "salt", 512},
        {"salt below range", Board::DAILY, "salt", "99"},
        {"salt above range", Board::DAILY, "salt", "1100"},
        {"salt with leading zero", Board::DAILY, "salt", "0512"},
        {"salt not digits", Board::DAILY, "salt", "5x2"},
        {"hash uppercase", Board::DAILY, "hash", "AB" + std::string(62, '0')},
        {"hash short", Board::DAILY, "hash", std::string(63, 'a')},
        {"uuid version 1", Board::DAILY, "uuid", "0f8fad5b-d9cb-169f-a165-70867728950e"},
        {"uuid without hyphens", Board::DAILY, "uuid", "0f8fad5bd9cb469fa16570867728950e0000"},
        {"uuid as number", Board::DAILY, "uuid", 7},
        {"name of 200 characters", Board::DAILY, "name", name200},
        {"name of 65 letters", Board::DAILY, "name", name65_multibyte},
        {"name empty", Board::DAILY, "name", ""},
        {"name with a raw space", Board::DAILY, "name", "a b"},
        {"name with lowercase escape", Board::DAILY, "name", "%c3%85"},
        {"name with broken escape", Board::DAILY, "name", "%G1"},
        {"name not utf-8", Board::DAILY, "name", "%FF"},
        {"name with a line break", Board::DAILY, "name", "a%0D%0Ab"},
        {"name as array", Board::DAILY, "name", Json::array({"a"})},
        {"score negative", Board::DAILY, "score", -1},
        {"score real", Board::DAILY, "score", 40.5},
        {"score as text", Board::DAILY, "score", "40"},
        {"score too large", Board::DAILY, "score", 1000001},
        {"score huge", Board::DAILY, "score", 18446744073709551615ull},
        {"won 2", Board::DAILY, "won", 2},
        {"won as boolean", Board::DAILY, "won", true},
        {"hagalaz 5", Board::MONTHLY, "hagalaz", 5},
        {"hagalaz negative", Board::MONTHLY, "hagalaz", -1},
        {"attempt 0", Board::GAUNTLET, "attempt", 0},
        {"attempt 4", Board::GAUNTLET, "attempt", 4},
        {"gauntlet won with score 0", Board::GAUNTLET, "score", 0},
        {"extra key", Board::DAILY, "extra", 1},
        {"monthly key on daily", Board::DAILY, "hagalaz", 1},
    };
    for (const auto& c : cases) {
        auto j = valid(c.board);
        // Replaces the value, or adds the key where the board's body has none, as in the last two
        // rows.
        j[c.key] = c.value;
        auto r = check_submission(c.board, j.dump(), CHECK);
        EXPECT_EQ(r.status, 400) << c.what;
        EXPECT_FALSE(r.submission) << c.what;
    }
    for (const char* key : {"salt", "hash", "uuid", "name", "score", "won"}) {
        auto j = valid(Board::DAILY);
        j.erase(key);
        EXPECT_EQ(check_submission(Board::DAILY, j.dump(), CHECK).status, 400) << "without " << key;
    }
    // Empty, not an object, cut short, incomplete, or not UTF-8: each has to come back as a status
    // and not as an exception.
    for (const char* body : {"", "[]", "null", "{", "{\"salt\":\"512\"}", "\xff"})
        EXPECT_EQ(check_submission(Board::DAILY, body, CHECK).status, 400) << body;
    std::string big = valid(Board::DAILY).dump();
    big.insert(1, "\"pad\":\"" + std::string(MAX_BODY_BYTES, 'x') + "\",");
    EXPECT_EQ(check_submission(Board::DAILY, big, CHECK).status, 400);
}

TEST(SubmissionCheck, a_hash_without_the_check_text_is_refused_with_403) {
    auto j = valid(Board::DAILY);
    j["hash"] = salted_hash(UUID, "nnnnnnnnnnnnnn", "512");
    EXPECT_EQ(check_submission(Board::DAILY, j.dump(), CHECK).status, 403);
    j = valid(Board::DAILY);
    // 513 is a valid salt, so only the mismatch with the hash is left to refuse.
    j["salt"] = "513";  // a salt that the hash was not made with
    EXPECT_EQ(check_submission(Board::DAILY, j.dump(), CHECK).status, 403);
}

TEST(SubmissionCheck, the_key_tells_retries_from_new_submissions) {
    auto a = *check_submission(Board::DAILY, valid(Board::DAILY).dump(), CHECK).submission;
    // Indented by two spaces, so the bytes differ while the content does not.
    auto b = *check_submission(Board::DAILY, valid(Board::DAILY).dump(2), CHECK).submission;
    EXPECT_EQ(submission_key(a), submission_key(b));  // same content, other spacing
    auto j = valid(Board::DAILY);
    // The hash does not cover the score, so this body is still accepted; the key has to take the
    // score in to tell the two apart.
    j["score"] = 41;  // same salt and hash, another result
    auto c = *check_submission(Board::DAILY, j.dump(), CHECK).submission;
    EXPECT_NE(submission_key(a), submission_key(c));
    auto d = *check_submission(Board::GAUNTLET, valid(Board::GAUNTLET).dump(), CHECK).submission;
    EXPECT_NE(submission_key(a), submission_key(d));
}

// The week count rises just after Wednesday 05:00:00 UTC and is a distance from its origin in
// weeks of 604,800 seconds, rounded up: one second past the origin is week 1, and 90,720,001
// seconds past it is 151. It does not restart in January; only the year before it changes, from
// 2024-46 to 2025-46 within one second.
TEST(Periods, days_months_and_the_games_weeks) {
    struct Case {
        double unix;
        const char *day, *month, *week;
    };
    const Case cases[] = {
        {1707886800.0, "2024-02-14", "2024-02", "2024-0"},  // the week count's origin
        {1707886801.0, "2024-02-14", "2024-02", "2024-1"},
        {1735689599.0, "2024-12-31", "2024-12", "2024-46"},  // a second before 2025
        {1735689600.0, "2025-01-01", "2025-01", "2025-46"},
        {1798606801.0, "2026-12-30", "2026-12", "2026-151"},  // Wednesday 05:00:01 UTC
        {1798606799.0, "2026-12-30", "2026-12", "2026-150"},  // Wednesday 04:59:59 UTC
    };
    for (const auto& c : cases) {
        EXPECT_EQ(day_period(c.unix), c.day) << c.unix;
        EXPECT_EQ(month_period(c.unix), c.month) << c.unix;
        EXPECT_EQ(week_period(c.unix), c.week) << c.unix;
    }
    // The gauntlet is filed by week.
    EXPECT_EQ(period_for(Board::GAUNTLET, 1735689600.0), "2025-46");
}

}  // namespace
}  // namespace hx::service
