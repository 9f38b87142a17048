/*
 * Runs Settings over an in-memory store, a fake platform and an applier that records its calls,
 * and compares the exact text of config.cfg, the applier calls and the signals. A test first
 * prepares the fixture (file text, store language, system language) and then calls start(),
 * because the file is read and the settings are applied during construction. The same storage
 * outlives the Settings objects, so a second start() within a test acts as the next run of the
 * program. The last test leaves the fixture aside and checks how single values are turned into
 * text and back.
 */
#include "core/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/config/constants.h"

using namespace hx;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Flattens the different callbacks into one list of text lines, so a single ElementsAre checks
// order, target and value together. Locales are also kept in a list of their own for tests that
// care only about the language.
struct RecordingApplier : SettingsApplier {
    std::vector<std::string> calls;
    std::vector<std::string> locales;
    void set_locale(const std::string& locale) override {
        locales.push_back(locale);
        calls.push_back("locale " + locale);
    }
    void set_fullscreen(bool on) override {
        calls.push_back(std::string("fullscreen ") + (on ? "on" : "off"));
    }
    void set_bus_volume_db(const std::string& bus, double db) override {
        char buf[64];
        // Two decimals are enough to tell the volumes apart and keep rounding noise out of the
        // comparison: 0.5 gives -6.0206, recorded as -6.02. Negative infinity prints as "-inf",
        // which the expectation for volume 0 relies on.
        std::snprintf(buf, sizeof buf, "%s %.2f dB", bus.c_str(), db);
        calls.push_back(buf);
    }
    void set_bus_mute(const std::string& bus, bool muted) override {
        calls.push_back(bus + (muted ? " muted" : " unmuted"));
    }
};

// The two fields are independent, so a test can offer a store language to a build that is not a
// store build and see it ignored.
struct StorePlatform : Platform {
    bool store = false;
    std::optional<std::string> lang;
    std::optional<std::string> get_lang() override { return lang; }
    bool is_store_build() const override { return store; }
};

class SettingsTest : public ::testing::Test {
  protected:
    MemoryStorage storage;
    StorePlatform platform;
    RecordingApplier applier;
    std::string system_lang = "en";

    // Clears the recordings first, so afterwards they hold only what construction applied. Storage
    // is left alone, which is what lets a second call see the file written through the first
    // object.
    std::unique_ptr<Settings> start() {
        applier.calls.clear();
        applier.locales.clear();
        // The lambda reads system_lang when it is called, so a test has to set the member before
        // start() for it to count at startup.
        return std::make_unique<Settings>(storage, platform, applier, [this] { return system_lang; });
    }
    void file(const std::string& text) { storage.files["config.cfg"] = text; }
    // Gives "" for a missing file as well as an empty one; tests that must tell them apart ask
    // storage.exists. The count check keeps operator[] from inserting an entry.
    std::string file() { return storage.files.count("config.cfg") ? storage.files["config.cfg"] : ""; }
};

}  // namespace

TEST_F(SettingsTest, without_a_file_the_defaults_are_applied_at_start) {
    auto s = start();
    EXPECT_EQ(s->user, UserSettings{});
    EXPECT_EQ(s->user.general.locale, 0);
    EXPECT_EQ(s->user.audio.volume_master, 0.5);
    EXPECT_EQ(s->user.audio.volume_music, 0.75);
    EXPECT_EQ(s->user.audio.volume_sound, 1);
    EXPECT_TRUE(s->user.video.fullscreen);
    EXPECT_FALSE(s->user.gameplay.pause_winter);
    EXPECT_EQ(s->user.gameplay.speed_index, 0);
    // The startup order is part of the expectation: language, window mode, then the buses. The
    // levels are 20 * log10(volume), so 0.5 gives -6.02, 0.75 gives -2.50 and 1 gives 0.
    EXPECT_THAT(applier.calls, ElementsAre("locale en", "fullscreen on", "Master -6.02 dB", "Music -2.50 dB",
                                           "SFX 0.00 dB"));
    EXPECT_FALSE(storage.exists("config.cfg"));  // nothing is written until something changes
}

TEST_F(SettingsTest, stored_values_replace_the_defaults) {
    // Mixes spellings on purpose: spaces around one equals sign, booleans both as words and as 0
    // or 1, and no volume_master, which therefore has to stay at its default of 0.5.
    file(
        "[general]\nlocale=2\n\n[audio]\nvolume_music=0.25\nvolume_sound = 0\n[video]\nfullscreen=false\n"
        "[gameplay]\npause_winter=true\npause_event=1\npause_harvest=0\nspeed_index=2\n");
    auto s = start();
    EXPECT_EQ(s->user.general.locale, 2);
    EXPECT_EQ(s->user.audio.volume_master, 0.5);
    EXPECT_EQ(s->user.audio.volume_music, 0.25);
    EXPECT_EQ(s->user.audio.volume_sound, 0);
    EXPECT_FALSE(s->user.video.fullscreen);
    EXPECT_TRUE(s->user.gameplay.pause_winter);
    EXPECT_TRUE(s->user.gameplay.pause_event);  // anything but 0 or false is on
    EXPECT_FALSE(s->user.gameplay.pause_harvest);
    EXPECT_EQ(s->user.gameplay.speed_index, 2);
    EXPECT_EQ(s->current_locale(), "de");
    // 20 * log10(0.25) is -12.04, and a volume of 0 becomes minus infinity instead of some very
    // low finite level.
    EXPECT_THAT(applier.calls, ElementsAre("locale de", "fullscreen off", "Master -6.02 dB",
                                           "Music -12.04 dB", "SFX -inf dB"));
}

TEST_F(SettingsTest, hand_edited_values_of_the_wrong_type_or_range_are_ignored) {
    struct Case {
        const char* line;
        const char* section;
    };
    // Each line breaks one rule: a volume outside 0 to 1 or not finite, an index out of range, or
    // a value of the wrong type. Types are not bent to fit: 1.5 is no locale, true is no speed
    // index and 0.5 is no flag, although the integers 0 and 1 are accepted for flags.
    // 99999999999999 does not fit a 32-bit integer. The last two lines lack a value or a key.
    const std::vector<Case> cases = {
        {"volume_master=2", "audio"},
        {"volume_master=-0.1", "audio"},
        {"volume_master=loud", "audio"},
        {"volume_master=nan", "audio"},
        {"volume_master=inf", "audio"},
        {"volume_master=true", "audio"},
        {"volume_master=", "audio"},
        {"volume_master=0.5.5", "audio"},
        {"locale=13", "general"},
        {"locale=-1", "general"},
        {"locale=1.5", "general"},
        {"locale=de", "general"},
        {"locale=99999999999999", "general"},
        {"speed_index=3", "gameplay"},
        {"speed_index=true", "gameplay"},
        {"fullscreen=maybe", "video"},
        {"fullscreen=0.5", "video"},
        {"pause_winter=\"yes\"", "gameplay"},
        {"volume_master", "audio"},
        {"=0.3", "audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        file(std::string("[") + c.section + "]\n" + c.line + "\n");
        auto s = start();
        // Compares the whole struct, so a bad line that disturbed some other setting would fail
        // here too.
        EXPECT_EQ(s->user, UserSettings{});
        // The file forgets the bad value the next time it is written.
        s->save("gameplay", "pause_upgrade", true);
        // The exact text shows that the refused key is gone and that its section leaves no empty
        // header behind.
        EXPECT_EQ(file(), "[gameplay]\npause_upgrade=true\n");
    }
}

TEST_F(SettingsTest, unknown_sections_and_keys_are_ignored_but_kept_in_the_file) {
    // Nothing can be attributed to stray=1, which stands before any section, or to x=1, which
    // follows a header with no closing bracket. Both are dropped, and x=1 must not slip into
    // [network], the last section opened properly.
    file(
        "stray=1\n; a comment\n# "
        "another\n[audio]\nvolume_music=0.5\nreverb=3\n[network]\nproxy=none\n[broken\nx=1\n");
    auto s = start();
    EXPECT_EQ(s->user.audio.volume_music, 0.5);
    ASSERT_TRUE(s->save("video", "fullscreen", false));
    // Sections and keys keep the order they were read in, and the newly saved section goes to the
    // end. Comments do not survive the rewrite.
    EXPECT_EQ(file(),
              "[audio]\nvolume_music=0.5\nreverb=3\n\n[network]\nproxy=none\n\n[video]\nfullscreen=false\n");
}

// A literal with its NUL bytes, all of it.
template <std::size_t N>
std::string with_nuls(const char (&text)[N]) {
    // N counts the literal's own terminator, hence N - 1. The constructor without a length would
    // stop at the first embedded NUL.
    return std::string(text, N - 1);
}

TEST_F(SettingsTest, a_damaged_or_huge_file_gives_every_line_that_can_be_read) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string junk_line = "; " + std::string(1000, 'j') + "\n";
    // A junk line is 1003 bytes and the loop runs until 1.5 MiB (1572864 bytes) is reached, so
    // 1569 lines are added. They are all comments, and [gameplay] comes after them, so its value
    // is found only if reading goes on to the end.
    std::string huge;
    while (huge.size() < (3u << 20) / 2) huge += junk_line;
    const std::vector<Case> cases = {
        {"a NUL byte on a line of its own",
         with_nuls("[audio]\nvolume_music=0.1\n\0\x01\x02\n[gameplay]\nspeed_index=2\n")},
        {"a NUL byte inside a value",
         with_nuls("[audio]\nvolume_music=0.1\nvolume_sound=0\0.3\n[gameplay]\nspeed_index=2\n")},
        {"more than a megabyte", "[audio]\nvolume_music=0.1\n" + huge + "[gameplay]\nspeed_index=2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        file(c.text);
        auto s = start();
        EXPECT_EQ(s->user.audio.volume_music, 0.1);
        // In the second case the line reads 0, NUL, ".3". It has to be dropped whole and leave the
        // default of 1; text cut at the NUL would give 0 instead.
        EXPECT_EQ(s->user.audio.volume_sound, 1);
        EXPECT_EQ(s->user.gameplay.speed_index, 2);
        // The next setting keeps what was read instead of starting the file over.
        ASSERT_TRUE(s->save("video", "fullscreen", false));
        EXPECT_EQ(file(),
                  "[audio]\nvolume_music=0.1\n\n[gameplay]\nspeed_index=2\n\n[video]\nfullscreen=false\n");
    }
}

TEST_F(SettingsTest, keys_of_other_builds_are_kept_only_up_to_a_bound) {
    std::string text = "[future]\n";
    // A line takes 25 bytes plus the digits of i, which makes 588890 bytes of unknown keys in
    // total. The known [audio] key comes after them, so reaching the bound must not end the
    // reading.
    for (int i = 0; i < 20000; ++i) text += "key" + std::to_string(i) + "=" + std::string(20, 'v') + "\n";
    file(text + "[audio]\nvolume_music=0.2\n");
    auto s = start();
    EXPECT_EQ(s->user.audio.volume_music, 0.2);
    ASSERT_TRUE(s->save("video", "fullscreen", false));
    const std::string written = file();
    // The extra 200 bytes leave room for the section headers and the known keys written next to
    // the unknown ones.
    EXPECT_LE(written.size(), Settings::max_unknown_bytes + 200);
    EXPECT_THAT(written, HasSubstr("key0=vvvv"));
    // What we wrote we read back whole.
    auto again = start();
    EXPECT_EQ(again->user.audio.volume_music, 0.2);
    EXPECT_FALSE(again->user.video.fullscreen);
    // Trimming has to settle after one pass: the text written under the bound is read again
    // without losing anything more.
    EXPECT_EQ(again->file_text(), written);
}

TEST_F(SettingsTest, only_keys_ever_saved_are_written_and_they_are_remembered_across_runs) {
    auto s = start();
    ASSERT_TRUE(s->save("audio", "volume_music", 0.3));
    // The other settings hold defaults in memory, but only the key that was saved reaches the
    // file.
    EXPECT_EQ(file(), "[audio]\nvolume_music=0.3\n");
    ASSERT_TRUE(s->save("gameplay", "speed_index", 1));
    ASSERT_TRUE(s->save("audio", "volume_music", 0.4));
    EXPECT_EQ(file(), "[audio]\nvolume_music=0.4\n\n[gameplay]\nspeed_index=1\n");

    // This object learns which keys were saved from the file alone, so the rewrite below must
    // still contain the two from the first run.
    auto next_run = start();
    EXPECT_EQ(next_run->user.audio.volume_music, 0.4);
    ASSERT_TRUE(next_run->save("video", "fullscreen", false));
    EXPECT_EQ(file(),
              "[audio]\nvolume_music=0.4\n\n[gameplay]\nspeed_index=1\n\n[video]\nfullscreen=false\n");
    // A key saved back at its default value stays in the file.
    ASSERT_TRUE(next_run->save("video", "fullscreen", true));
    EXPECT_THAT(file(), HasSubstr("fullscreen=true"));
}

TEST_F(SettingsTest, save_sets_writes_signals_then_applies) {
    auto s = start();
    applier.calls.clear();
    applier.locales.clear();
    std::vector<std::string> order;
    // Looks at the file and the applier from inside the signal, which pins the order: "written"
    // proves the write came first, and "applied 0" proves the applier has not been called yet.
    auto c1 = s->settings_changed.connect([&] {
        bool written = file().find("locale=7") != std::string::npos;
        order.push_back(std::string("changed, file ") + (written ? "written" : "old") + ", applied " +
                        std::to_string(applier.locales.size()));
    });
    auto c2 = s->language_changed.connect([&] { order.push_back("language " + s->current_locale()); });
    ASSERT_TRUE(s->save("general", "locale", 7));
    EXPECT_THAT(order, ElementsAre("changed, file written, applied 0", "language ja"));
    EXPECT_THAT(applier.locales, ElementsAre("ja"));

    order.clear();
    ASSERT_TRUE(s->save("audio", "volume_sound", 0.1));
    ASSERT_TRUE(s->save("audio", "volume_master", 1));  // an integer is taken for a real
    ASSERT_TRUE(s->save("gameplay", "pause_event", true));
    ASSERT_TRUE(s->save("gameplay", "speed_index", 2));
    // Volumes go to their bus; flags and the speed apply nothing; the language is not applied again.
    EXPECT_THAT(applier.calls, ElementsAre("locale ja", "SFX -20.00 dB", "Master 0.00 dB"));
    // Four saves give four settings_changed entries, including the two that apply nothing.
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(std::count(order.begin(), order.end(), "language ja"), 0);
}

TEST_F(SettingsTest, a_refused_save_changes_nothing) {
    auto s = start();
    int changed = 0;
    auto c = s->settings_changed.connect([&] { ++changed; });
    const UserSettings before = s->user;
    EXPECT_FALSE(s->save("audio", "volume_music", 1.5));
    EXPECT_FALSE(s->save("audio", "volume_music", true));
    EXPECT_FALSE(s->save("general", "locale", 13));
    // Conversion goes one way only: a volume accepts the integer 1, but a locale refuses the real
    // 2.0 even though it is a whole number.
    EXPECT_FALSE(s->save("general", "locale", 2.0));
    EXPECT_FALSE(s->save("gameplay", "speed_index", -1));
    EXPECT_FALSE(s->save("video", "fullscreen", 0.5));
    EXPECT_FALSE(s->save("audio", "reverb", 0.5));
    EXPECT_FALSE(s->save("sound", "volume_music", 0.5));
    EXPECT_FALSE(s->save("audio", "volume_music", std::nan("")));
    EXPECT_EQ(s->user, before);
    EXPECT_EQ(changed, 0);
    // A refusal has to come before the write, so the storage counter stays at zero, just like the
    // signal counter.
    EXPECT_EQ(storage.writes, 0);
}

TEST_F(SettingsTest, the_language_follows_the_platform_the_system_or_the_choice) {
    struct Case {
        bool store;
        std::optional<std::string> store_lang;
        std::string system;
        int locale;
        std::string expected;
    };
    // A nonzero locale wins over everything. With locale 0 a store build asks only the platform,
    // and an unknown or absent name gives "en" even when the system says "fr"; other builds ask
    // only the system. Traditional Chinese is reached through the store name or the explicit
    // choice 5, since a system value of zh_HK is cut down to zh.
    const std::vector<Case> cases = {
        {true, "german", "fr", 0, "de"},
        {true, "schinese", "en", 0, "zh"},
        {true, "tchinese", "en", 0, "zh_HK"},
        {true, "klingon", "fr", 0, "en"},
        {true, std::nullopt, "fr", 0, "en"},
        {true, "", "fr", 0, "en"},  // Icelandic has no store name
        {false, "german", "pt", 0, "pt"},
        {false, std::nullopt, "zh", 0, "zh"},
        {false, std::nullopt, "is", 0, "is"},
        {false, std::nullopt, "zh_HK", 0, "zh"},  // only the language part counts
        {false, std::nullopt, "xx", 0, "en"},
        {false, std::nullopt, "", 0, "en"},
        {false, std::nullopt, "de", 5, "zh_HK"},
        {true, "german", "de", 11, "is"},
        {false, std::nullopt, "de", 1, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " from locale " + std::to_string(c.locale) + ", system " + c.system);
        platform.store = c.store;
        platform.lang = c.store_lang;
        system_lang = c.system;
        // Storage persists between iterations, so a locale left by the previous case would
        // override the language sources under test.
        storage.files.clear();
        if (c.locale) file("[general]\nlocale=" + std::to_string(c.locale) + "\n");
        auto s = start();
        EXPECT_EQ(s->current_locale(), c.expected);
        EXPECT_THAT(applier.locales, ElementsAre(c.expected));
    }
}

TEST_F(SettingsTest, volumes_map_to_decibels_and_zero_is_silence) {
    EXPECT_DOUBLE_EQ(Settings::volume_to_db(1), 0);
    EXPECT_DOUBLE_EQ(Settings::volume_to_db(0.1), -20);
    // The expected figure is rounded to four decimals, so it needs a tolerance, while 1 and 0.1
    // map to whole numbers of decibels.
    EXPECT_NEAR(Settings::volume_to_db(0.5), -6.0206, 1e-4);
    EXPECT_TRUE(std::isinf(Settings::volume_to_db(0)) && Settings::volume_to_db(0) < 0);
}

TEST_F(SettingsTest, the_full_screen_key_flips_saves_and_applies_the_window_mode) {
    auto s = start();
    applier.calls.clear();
    // False tells the caller that the action was not taken; a toggle returns true whichever way it
    // flips.
    EXPECT_FALSE(s->handle_action("ui_accept"));
    EXPECT_TRUE(s->handle_action("toggle_fullscreen"));
    EXPECT_FALSE(s->user.video.fullscreen);
    EXPECT_EQ(file(), "[video]\nfullscreen=false\n");
    EXPECT_TRUE(s->handle_action("toggle_fullscreen"));
    EXPECT_TRUE(s->user.video.fullscreen);
    EXPECT_THAT(applier.calls, ElementsAre("fullscreen off", "fullscreen on"));
}

TEST_F(SettingsTest, losing_focus_mutes_everything_without_touching_the_volumes) {
    auto s = start();
    applier.calls.clear();
    s->set_window_focused(false);
    s->set_window_focused(true);
    // Focus goes through the mute switch of the Master bus alone. No level is sent again, so the
    // volumes need no restoring when focus returns.
    EXPECT_THAT(applier.calls, ElementsAre("Master muted", "Master unmuted"));
    EXPECT_EQ(s->user.audio, AudioSettings{});
    EXPECT_FALSE(storage.exists("config.cfg"));
}

TEST_F(SettingsTest, a_failed_write_is_logged_and_the_value_still_applies) {
    auto s = start();
    std::vector<std::string> reported;
    s->write_failed = [&](const std::string& f) { reported.push_back(f); };
    storage.fail_writes = true;
    applier.calls.clear();
    // Capturing has to start before the save, and GetCapturedStderr both ends it and returns the
    // text.
    testing::internal::CaptureStderr();
    // True means that the value was accepted, not that it reached the disk; the failure is
    // reported through write_failed and the counter.
    EXPECT_TRUE(s->save("audio", "volume_music", 0.1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error saving file\n");
    EXPECT_THAT(reported, ElementsAre("config.cfg"));
    EXPECT_EQ(s->write_failures(), 1);
    EXPECT_EQ(s->user.audio.volume_music, 0.1);
    EXPECT_THAT(applier.calls, ElementsAre("Music -20.00 dB"));
}

TEST(SettingValues, reals_read_back_bit_for_bit_and_keep_their_type) {
    // 1/3 has no finite binary or decimal form, so it needs enough digits to survive, and 1e-7 is
    // small enough that a fixed six decimals would turn it into 0.
    for (double d : {0.0, 1.0, 0.1, 1.0 / 3.0, 0.75, 1e-7}) {
        std::string text = format_setting_value(d);
        auto back = parse_setting_value(text);
        ASSERT_TRUE(back && std::holds_alternative<double>(*back)) << text;
        // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
        EXPECT_EQ(std::memcmp(&std::get<double>(*back), &d, sizeof d), 0) << text;
    }
    // The ".0" carries the type: written as "1", the value would come back as an integer.
    EXPECT_EQ(format_setting_value(1.0), "1.0");
    EXPECT_EQ(format_setting_value(2), "2");
    EXPECT_EQ(format_setting_value(true), "true");
    EXPECT_EQ(parse_setting_value(" -3 "), SettingValue{-3});
    EXPECT_EQ(parse_setting_value("False"), SettingValue{false});
    // 1e400 is beyond the largest double, about 1.8e308, and has to be rejected instead of
    // becoming infinity.
    EXPECT_EQ(parse_setting_value("1e400"), std::nullopt);
    EXPECT_THAT(write_ini(*parse_ini("[a]\r\nk = v\r\n")), Not(HasSubstr("\r")));
}
