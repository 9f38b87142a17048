/*
 * Checks the score language and its renderer, from text to finished audio. Apart from the test
 * over the shipped files, each test writes small scores as strings, has parse_score read them,
 * mostly through parsed(), and then compares patterns, placements and error texts or measures what
 * render() returns. Expected lengths follow from beats: at tempo 120 a beat lasts half a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "loudness.h"
#include "render.h"
#include "score.h"

namespace skald {
namespace {

Score parsed(const std::string& text) {
    Score s;
    std::string error;
    EXPECT_TRUE(parse_score(text, s, error)) << error;
    return s;
}

TEST(SkaldScore, reads_notes_chords_lengths_and_dynamics) {
    Score s = parsed(
        "tempo 120\nmeter 3\ninst l pluck gain=-3 pan=0.5\n"
        "pat p l : a4:2 c#4+e4 | bb3:0.5 _ ff c4 # the rest is a comment\n"
        "sec A 2\nplay p @1 x2 -12 v0.5\nform A A\n");
    const Pattern& p = s.patterns.at("p");
    ASSERT_EQ(p.events.size(), 5u);
    EXPECT_EQ(p.events[0].midi, std::vector<double>{69});
    EXPECT_EQ(p.events[1].midi, (std::vector<double>{61, 64})) << "a chord, keeping the last length";
    EXPECT_EQ(p.events[1].beats, 2);
    EXPECT_EQ(p.events[2].midi, std::vector<double>{58});
    EXPECT_TRUE(p.events[3].rest);
    EXPECT_EQ(p.events[3].beats, 0.5);
    EXPECT_EQ(p.events[4].vel, 1.0);
    // A length holds until the next one: 2 + 2 for the note and the chord, then 0.5 each for bb3,
    // the rest and c4. Bar lines and ff add no event.
    EXPECT_DOUBLE_EQ(p.beats(), 5.5);
    EXPECT_EQ(s.insts.at("l").param("gain", 0), -3);
    const Placement& at = s.sections.at("A").plays.at(0);
    EXPECT_EQ(at.at, 1);
    EXPECT_EQ(at.times, 2);
    EXPECT_EQ(at.transpose, -12);
    EXPECT_EQ(at.vel, 0.5);
    EXPECT_DOUBLE_EQ(s.length(), 2 * 2 * 3 * 0.5) << "two sections of two bars of three half-second beats";
}

TEST(SkaldScore, finds_the_parts_held_past_their_section) {
    Score s = parsed(
        "meter 4\ninst l pluck\npat long l : c4:12\npat fits l : c4:4 _:8\npat bar l : c4:4\n"
        "sec A 2\nplay long\nplay fits\nplay bar @1\nplay bar x2 @1\nform A\n");
    // The section holds 2 x 4 = 8 beats. long lasts 12; fits also adds up to 12 but sounds for
    // only 4; bar from bar 1 ends at 4 + 4 = 8, and played twice at 4 + 8 = 12.
    EXPECT_EQ(overruns(s), (std::vector<std::string>{"A: long", "A: bar"}))
        << "a trailing rest may run on; the second bar played twice from bar 1 does not fit";
}

#ifdef HEXSTEAD_AUDIO_SCORES
// Every shipped score reads, and no part in it runs on into the next section or round the loop.
TEST(SkaldScore, every_shipped_score_reads_and_keeps_its_parts_in_their_sections) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(HEXSTEAD_AUDIO_SCORES)) {
        if (e.path().extension() != ".score") continue;
        std::ifstream in(e.path());
        std::ostringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        if (body.find("\ninclude ") != std::string::npos) continue;  // a variant: its base is checked
        Score s;
        std::string error;
        EXPECT_TRUE(parse_score(body, s, error)) << e.path() << ": " << error;
        EXPECT_EQ(overruns(s), std::vector<std::string>{}) << e.path();
        ++count;
    }
    // Without a floor on the count, an empty folder would pass with nothing checked. Variants
    // skipped above are not counted.
    EXPECT_GT(count, 60);
}
#endif

TEST(SkaldScore, names_the_line_of_a_mistake) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"inst l lute\n", "line 1: no instrument kind 'lute'"},
        {"inst l pluck\npat p l : h4\n", "line 2: not a note: 'h4'"},
        {"inst l pluck\npat p l : a4:0\n", "line 2: bad length in 'a4:0'"},
        {"inst l pluck\npat p q : a4\n", "line 2: no instrument 'q'"},
        {"sec A 1\nplay nothing\n", "line 2: no pattern 'nothing'"},
        {"form B\n", "line 1: no section 'B'"},
        {"bed w wind low=3\n", "line 1: a bed needs at least one level point @BAR:DB"},
        {"tempo fast\n", "line 1: cannot read 'tempo fast'"},
        {"kind effect\n", "line 1: no length: give a form or `seconds`"},
    };
    for (const auto& c : cases) {
        Score s;
        std::string error;
        EXPECT_FALSE(parse_score(c.text, s, error)) << c.text;
        // The whole message is compared, so a reworded error or a shifted line number fails here.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Two sections of two 4-beat bars make 8 s. Pattern a is 4 beats played twice and b is 8 beats
// long, so both fill the section right up to the loop point.
const char* LOOP =
    "kind music\nloop on\ntempo 120\nmeter 4\nlevel -18\nseed 4\n"
    "inst l pluck decay=2\ninst d bowed attack=0.5\n"
    "bed w wind @0:-30 @2:-24\n"
    "pat a l : c4:1 e4 g4 c5\npat b d : c3:8\n"
    "sec A 2\nplay a x2\nplay b\nform A A\n";

TEST(SkaldRender, a_loop_is_mastered_to_its_level_and_starts_and_ends_in_silence) {
    Score s = parsed(LOOP);
    Rendered r = render(s, "loop");
    ASSERT_EQ(r.audio.size(), static_cast<std::size_t>(8 * RATE)) << "exactly the form's length";
    EXPECT_NEAR(measure_loudness(r.audio).integrated, -18, 0.2);
    EXPECT_LE(true_peak_db(r.audio), -1.95);
    EXPECT_EQ(r.pcm.front(), 0);
    EXPECT_EQ(r.pcm.back(), 0);
    // The notes still ringing at the end were folded onto the start: it is not silent after the fade.
    double start = 0;
    for (std::size_t i = RATE / 50; i < RATE / 10; ++i) start = std::max(start, std::abs(r.audio.l[i]));
    EXPECT_GT(start, 0.01);
}

TEST(SkaldRender, the_same_score_renders_the_same_samples_and_a_new_seed_others) {
    Score s = parsed(LOOP);
    EXPECT_EQ(render(s, "a").pcm, render(s, "a").pcm);
    // The appended line follows LOOP's own seed 4 and has to win for the samples to differ. Both
    // renders get the name "a", so only the seed can cause the difference.
    Score other = parsed(std::string(LOOP) + "seed 5\n");
    EXPECT_NE(render(s, "a").pcm, render(other, "a").pcm);
}

TEST(SkaldRender, an_effect_keeps_its_length_and_its_loudest_moment_at_the_level) {
    Score s = parsed(
        "kind effect\nseconds 0.3\nlevel -20\nceiling -3\ninst k knock decay=0.05\npat p k : c5:0.1 g5\nplay "
        "p\n");
    Rendered r = render(s, "knock");
    EXPECT_EQ(r.audio.size(), static_cast<std::size_t>(0.3 * RATE));
    // Momentary loudness is measured over 400 ms, longer than this 0.3 s effect, so silence is
    // added up to 1 s to give the meter full windows.
    Stereo padded = r.audio;
    padded.l.resize(RATE), padded.r.resize(RATE);
    EXPECT_NEAR(measure_loudness(padded).momentary_max, -20, 0.3);
    EXPECT_LE(true_peak_db(r.audio), -2.95);
    EXPECT_EQ(r.pcm.front(), 0) << "a clean onset";
}

}  // namespace
}  // namespace skald
