/*
 * Follows a player's name from raw text to the submission body: cleaning, percent-encoding, and
 * decoding back for display. The tables pair inputs with exact outputs, and the last test runs the
 * steps together through the body's JSON.
 */
#include "core/backend/player_name.h"

#include <gtest/gtest.h>

#include "core/backend/submission.h"

namespace hx {
namespace {

TEST(PlayerName, percent_encoding_keeps_only_unreserved_characters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"Sigrid", "Sigrid"},
        {"A-Z a_z.0~9", "A-Z%20a_z.0~9"},
        {"\u00c5sa \u00de\u00f3rr", "%C3%85sa%20%C3%9E%C3%B3rr"},
        {"\u5317\u6b27", "%E5%8C%97%E6%AC%A7"},
        {"\U0001F600", "%F0%9F%98%80"},
        {"a+b&c=d/e?f#g%h", "a%2Bb%26c%3Dd%2Fe%3Ff%23g%25h"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percent_encode(c.text), c.encoded) << c.text;
        EXPECT_TRUE(is_percent_encoded(c.encoded)) << c.encoded;
        // For the empty text this expects a present but empty string, which differs from the false
        // result of a malformed escape.
        EXPECT_EQ(percent_decode(c.encoded), std::string(c.text)) << c.encoded;
        EXPECT_EQ(display_name(c.encoded), c.text);
    }
}

TEST(PlayerName, malformed_escapes_are_told_apart) {
    for (const char* bad : {"%", "%4", "%G0", "abc%", "%%41"}) {
        EXPECT_FALSE(percent_decode(bad)) << bad;
        EXPECT_FALSE(is_percent_encoded(bad)) << bad;
    }
    // Decodable but not what this game sends: lowercase hex, raw reserved characters.
    EXPECT_EQ(percent_decode("%c3%a5"), std::string("\u00e5"));
    for (const char* loose : {"%c3%a5", "a b", "a+b", "\xc3\xa5"})
        EXPECT_FALSE(is_percent_encoded(loose)) << loose;
}

TEST(PlayerName, cleaning_drops_controls_repairs_utf8_and_clips) {
    EXPECT_EQ(clean_player_name("Ev\r\nil\t\x7f\xc2\x85!"), "Evil!");
    // The literal is split because a hex escape takes every hex digit that follows, so the b would
    // be read as part of it.
    EXPECT_EQ(clean_player_name("a\xff"
                                "b"),
              "a\uFFFDb");
    // Each bad byte gives its own replacement character: two here, three for the surrogate below.
    EXPECT_EQ(clean_player_name("\xc0\xaf"), "\uFFFD\uFFFD");            // overlong slash
    EXPECT_EQ(clean_player_name("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD");  // a surrogate
    std::string long_name;
    // Each of these characters takes two bytes, so the text has 400 bytes but 200 characters, and
    // the limit counts characters.
    for (int i = 0; i < 200; ++i) long_name += "\u00f8";
    EXPECT_EQ(utf8_length(clean_player_name(long_name)), MAX_PLAYER_NAME_CHARS);
    EXPECT_EQ(utf8_length("\u00f8\u5317"), 2u);
    // The first two bytes of a three-byte character have no length at all.
    EXPECT_FALSE(utf8_length("\xe5\x8c"));
}

TEST(PlayerName, the_body_carries_a_clean_encoded_name) {
    SubmissionFields f;
    f.uuid = "u";
    f.name = "Line\nBreak \u00c5sa";
    auto body = nlohmann::json::parse(submission_body(Board::DAILY, f, "check"));
    EXPECT_EQ(body["name"], "LineBreak%20%C3%85sa");
    // Cleaning leaves nothing of this name, so the body falls back to a fixed one.
    f.name = "\n\r";
    body = nlohmann::json::parse(submission_body(Board::DAILY, f, "check"));
    EXPECT_EQ(body["name"], "Anonymous");
    f.uuid = "\xff";  // a damaged profile still gives a body
    EXPECT_NO_THROW(nlohmann::json::parse(submission_body(Board::MONTHLY, f, "check")));
}

}  // namespace
}  // namespace hx
