/*
 * Seals texts into bytes and opens them again, and checks that damaged or foreign bytes give no
 * text at all. A key is derived from a phrase, and seal() puts a header with a mark, a format byte
 * and a nonce before the hidden text and a tag after it. open() needs the same key and returns an
 * empty optional for whatever does not fit.
 */
#include "core/io/save_file.h"

#include <gtest/gtest.h>

#include <random>

#include "core/config/persistence.h"

using namespace hx;
using namespace hx::save_file;

namespace {
// The key is derived on the first call and then shared by all the tests.
const Key& game_key() {
    static const Key k = derive_key(Config::save_pass_phrase);
    return k;
}
const std::string sample =
    R"({"version":"0.6.0","name":"Ragnhild","renown":125,"achievements":["T_ACHIEVEMENT_1"]})";
}  // namespace

TEST(SaveFile, sealed_texts_open_to_themselves) {
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    std::string binary("\0\xff\x80 line\n", 9);
    for (const std::string& text : {std::string(), sample, binary, std::string(300000, 'w'),
                                    std::string("\xe6\x97\xa5\xe6\x9c\xac \xc3\xad")}) {
        std::string sealed = seal(text, game_key());
        // Nothing is padded, so an empty text still gives a header and a tag.
        ASSERT_EQ(sealed.size(), header_size + text.size() + tag_size);
        EXPECT_EQ(sealed.substr(0, 4), "HXSV");
        EXPECT_EQ(static_cast<unsigned char>(sealed[4]), format);
        EXPECT_EQ(open(sealed, game_key()), text);
    }
}

TEST(SaveFile, every_seal_has_a_fresh_nonce_and_hides_the_text) {
    std::string a = seal(sample, game_key());
    std::string b = seal(sample, game_key());
    // The nonce follows the four mark bytes and the format byte, so it starts at byte 5.
    EXPECT_NE(a.substr(5, nonce_size), b.substr(5, nonce_size));
    EXPECT_NE(a, b);
    for (const char* word : {"version", "Ragnhild", "renown", "T_ACHIEVEMENT"})
        EXPECT_EQ(a.find(word), std::string::npos) << word;
}

TEST(SaveFile, keys_are_stable_per_phrase_and_differ_between_phrases) {
    // Pins both the phrase and the way keys are derived from it: if either changed, saves sealed
    // earlier could no longer be opened.
    EXPECT_EQ(derive_key("q7vx2rk9"), game_key());
    EXPECT_EQ(Config::save_pass_phrase, "q7vx2rk9");
    EXPECT_NE(derive_key("q7vx2rk8"), game_key());
    EXPECT_NE(derive_key(""), game_key());
    EXPECT_FALSE(open(seal(sample, derive_key("another phrase")), game_key()).has_value());
}

TEST(SaveFile, every_truncation_is_refused) {
    std::string sealed = seal(sample, game_key());
    for (std::size_t n = 0; n < sealed.size(); ++n)
        EXPECT_FALSE(open(sealed.substr(0, n), game_key()).has_value()) << n;
    // Bytes added at the end are damage too.
    EXPECT_FALSE(open(sealed + '\0', game_key()).has_value());
}

TEST(SaveFile, every_flipped_bit_is_refused_header_included) {
    std::string sealed = seal(sample, game_key());
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = sealed;
            // Flips one bit in a fresh copy, for every byte, so the mark, format and nonce are
            // covered as well as the text and tag.
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            ASSERT_FALSE(open(damaged, game_key()).has_value()) << "byte " << i << " bit " << bit;
        }
    }
}

TEST(SaveFile, foreign_files_are_refused) {
    // The fixed seed makes the same noise in each run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::string noise(4000, '\0');
    for (char& c : noise) c = static_cast<char>(gen());
    // The mark and format are right here, so the refusal has to come from the check of the
    // content.
    std::string fake_header = std::string("HXSV") + char(format) + noise;
    std::string other_format = seal(sample, game_key());
    other_format[4] = 2;
    for (const std::string& bytes : {std::string(), noise, fake_header, sample, other_format,
                                     std::string("HXSV"), std::string(header_size + tag_size, '\0')})
        EXPECT_FALSE(open(bytes, game_key()).has_value());
}

TEST(SaveFile, a_fixed_nonce_seals_reproducibly) {
    // With the nonce given, equal text and key must give equal bytes, whereas seal() draws a new
    // nonce each time.
    Nonce n{};
    n[0] = 42;
    EXPECT_EQ(seal_with_nonce(sample, game_key(), n), seal_with_nonce(sample, game_key(), n));
    EXPECT_EQ(open(seal_with_nonce(sample, game_key(), n), game_key()), sample);
}
