/*
 * Drives the `text` command of a child simulator process over its pipes and checks the strings it
 * renders, in English and in the keys locale, where the translation keys stay visible. One list of
 * object descriptors feeds a sweep that sends each descriptor to two processes and compares their
 * answers pair by pair. The other tests pin single strings, a change of language inside one
 * running process, and the wording of refusals. The data directory is declared before the process
 * that uses it, so the process is gone before the directory is removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim_process.h"

namespace hx::test {
namespace {

// Passes the same fixed date and local time as sim_args and adds the locale the process starts in,
// which the tests here set to en or keys.
std::vector<std::string> args_for(const std::string& data_dir, const std::string& locale) {
    return {"--data-dir", data_dir, "--now", fixed_now, "--local-time", "13:05:09", "--locale", locale};
}

// Every object the `text` command renders, as the protocol names them.
std::vector<Json> every_object() {
    // Each entry is a JSON object that goes unchanged into the command's `object` argument. The
    // list comes to 104 entries, and content that is not listed here is not covered by the sweep.
    std::vector<Json> objects;
    for (const char* b :
         {"homestead",  "hunter",        "pasture",      "woodcutter", "fisherman",     "peat_farm",
          "kiln",       "weaver",        "tanner",       "carpenter",  "shipbuilder",   "skali",
          "smithy",     "wharf",         "house",        "gothi",      "sacred_lagoon", "sacred_grove",
          "sacred_bog", "sacred_ravine", "sacred_meadow"})
        objects.push_back({{"building", b}});
    // The ids run from 0 to 10, the same range the refusal test pins by asking for clan 11. The
    // bounds are written by hand, so new content needs them raised.
    for (int i = 0; i < 11; ++i) objects.push_back({{"clan", i}});
    for (int i = 0; i < 5; ++i) objects.push_back({{"difficulty", i}});
    for (int i = 0; i < 12; ++i) objects.push_back({{"perk", i}});
    // A mastery is named by its id and a tier together, since one without a tier is refused. That
    // gives 5 times 3, or 15 entries.
    for (int i = 0; i < 5; ++i)
        for (int t = 0; t < 3; ++t) objects.push_back({{"mastery", i}, {"tier", t}});
    for (int i = 0; i < 8; ++i) objects.push_back({{"curiosity", i}});
    for (int i = 0; i < 6; ++i) objects.push_back({{"landmark", i}});
    for (const char* e : {"arrival_0", "arrival_5", "positive_1", "positive_2", "positive_3", "positive_4",
                          "negative_1", "negative_1b", "negative_2", "negative_2b", "negative_3",
                          "negative_3b", "negative_4", "negative_4b"})
        objects.push_back({{"event", e}});
    for (int i = 0; i < 11; ++i) objects.push_back({{"daily", i}});
    objects.push_back({{"gauntlet", true}});
    return objects;
}

// Looks for an opening brace with a closing one anywhere after it: "Gain {amount}" counts as
// unfilled, while a lone "{" or a "}" that comes first does not.
bool has_unfilled_placeholder(const std::string& text) {
    for (std::size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1))
        if (text.find('}', i) != std::string::npos) return true;
    return false;
}

TEST(DriverText, renders_every_content_object_in_english_and_in_keys) {
    TempDir dir_en, dir_keys;
    SimProcess en(args_for(dir_en.path(), "en")), keys(args_for(dir_keys.path(), "keys"));
    ASSERT_TRUE(en.started() && keys.started());
    int empty = 0;
    // The same command goes to both processes, so a difference between the two answers can come
    // only from the locale.
    for (const Json& object : every_object()) {
        Json command{{"op", "text"}, {"what", "effects"}, {"object", object}, {"wrap", true}, {"type", true}};
        Json a = en.ask(command), b = keys.ask(command);
        // A refused answer has no text to compare, so the sweep stops here and prints the object
        // and the answer.
        ASSERT_EQ(a.value("ok", false), true) << object << a;
        ASSERT_EQ(b.value("ok", false), true) << object << b;
        std::string english = a["text"], pseudo = b["text"];
        // Keys start with T_, so finding that prefix in the English text means a key was shown in
        // place of its translation.
        EXPECT_EQ(english.find("T_"), std::string::npos) << object << ": " << english;
        EXPECT_FALSE(has_unfilled_placeholder(english)) << object << ": " << english;
        // Both locales must agree on which objects have no text, which is why counting the empty
        // English ones is enough.
        EXPECT_EQ(english.empty(), pseudo.empty()) << object;
        if (english.empty()) {
            ++empty;
            continue;
        }
        // With a start position of 0, rfind can match only at the beginning, so 0 means the text
        // starts with the tag and npos means it does not.
        EXPECT_EQ(english.rfind("[center]", 0), 0u) << object;
        EXPECT_NE(pseudo.find("T_"), std::string::npos) << object << ": " << pseudo;
        EXPECT_NE(english, pseudo) << object;
    }
    // The homestead and the two arrival events have no effects.
    EXPECT_EQ(empty, 3);
    EXPECT_EQ(en.finish(), 0);
    EXPECT_EQ(keys.finish(), 0);
}

TEST(DriverText, keys_locale_global_and_key_texts) {
    TempDir dir;
    SimProcess sim(args_for(dir.path(), "keys"));
    // The value is a ratio, so 1 is shown as 100%. In this locale the key stands where the
    // sentence would be.
    EXPECT_EQ(sim.ask({{"op", "text"}, {"what", "global"}, {"key", "negative_events"}, {"value", 1}})["text"],
              "T_EFFECT_EVENT_RATIO 100%");
    // Only the start of the text is pinned, so the way the keys locale writes out the arguments
    // can change without breaking this test.
    EXPECT_EQ(sim.ask({{"op", "text"},
                       {"what", "key"},
                       {"key", "T_QUEST_BUILDING_OBJECTIVE"},
                       {"args", {{"amount", 150}, {"building", "T_BUILDING_PEATFARM"}}}})["text"]
                  .get<std::string>()
                  .rfind("T_QUEST_BUILDING_OBJECTIVE", 0),
              0u);
    // An unknown key is not refused: it comes back as its own text, and the argument given with it
    // leaves no trace.
    Json unknown = sim.ask({{"op", "text"}, {"what", "key"}, {"key", "T_NO_SUCH_KEY"}, {"args", {{"x", 1}}}});
    EXPECT_EQ(unknown["text"], "T_NO_SUCH_KEY");
    EXPECT_EQ(sim.finish(), 0);
}

TEST(DriverText, switching_the_language_setting_changes_the_next_text) {
    TempDir dir;
    SimProcess sim(args_for(dir.path(), "en"));
    // The same command object is sent before and after each switch, so only the setting can change
    // the answer.
    Json ask{{"op", "text"}, {"what", "key"}, {"key", "T_UI_CONTINUE"}};
    EXPECT_EQ(sim.ask(ask)["text"], "Continue");
    // The setting takes a number, not a locale code: 2 gives German here, and 0 below brings
    // English back.
    ASSERT_EQ(sim.ask({{"op", "setting"}, {"section", "general"}, {"key", "locale"}, {"value", 2}})["ok"],
              true);
    EXPECT_EQ(sim.ask(ask)["text"], "Weiter");
    // German is whole: the content's names switch too (the fallback to English has its own tests).
    EXPECT_EQ(sim.ask({{"op", "text"}, {"what", "key"}, {"key", "T_BUILDING_KILN"}})["text"], "Brennofen");
    // The window writes "25 %" and "1.500" in German; the driver's answers keep one form of numbers.
    const std::string chance =
        sim.ask({{"op", "text"}, {"what", "global"}, {"key", "negative_events"}, {"value", 0.25}})["text"];
    // The leading space matters: it rejects a longer number such as 125%, and the German form "25
    // %" does not match either.
    EXPECT_NE(chance.find(" 25%"), std::string::npos) << chance;
    const std::string cap =
        sim.ask({{"op", "text"}, {"what", "global"}, {"key", "currency_cap"}, {"value", 1500}})["text"];
    EXPECT_NE(cap.find("1,500"), std::string::npos) << cap;
    ASSERT_EQ(sim.ask({{"op", "setting"}, {"section", "general"}, {"key", "locale"}, {"value", 0}})["ok"],
              true);
    EXPECT_EQ(sim.ask(ask)["text"], "Continue");
    EXPECT_EQ(sim.finish(), 0);
}

TEST(DriverText, refusals_name_the_problem_and_change_nothing) {
    TempDir dir;
    SimProcess sim(args_for(dir.path(), "en"));
    // All cases run in one process, in order, so a refusal that ended it or left a game running
    // would show up in the cases that follow. The two requirements cases differ only in the cube:
    // 1 + 1 + 1 is refused for its sum, while 1 + 0 - 1 passes that check and gets as far as the
    // missing game.
    const struct {
        Json command;
        const char* error;
    } cases[] = {
        {{{"op", "text"}}, "argument what is missing"},
        {{{"op", "text"}, {"what", "poem"}}, "argument what must be effects, requirements, global or key"},
        {{{"op", "text"}, {"what", "effects"}}, "argument object is missing"},
        {{{"op", "text"}, {"what", "effects"}, {"object", {{"building", "castle"}}}}, "no building castle"},
        {{{"op", "text"}, {"what", "effects"}, {"object", {{"clan", 11}}}},
         "argument clan must be from 0 to 10"},
        {{{"op", "text"}, {"what", "effects"}, {"object", {{"mastery", 0}}}}, "argument tier is missing"},
        {{{"op", "text"}, {"what", "effects"}, {"object", {{"event", "flood"}}}}, "no event flood"},
        {{{"op", "text"}, {"what", "effects"}, {"object", {{"artifact", "T_CURSES"}}}}, "no game running"},
        {{{"op", "text"}, {"what", "effects"}, {"object", {{"building", "kiln"}}}, {"wrap", 1}},
         "argument wrap must be true or false"},
        {{{"op", "text"}, {"what", "requirements"}, {"building", "kiln"}, {"cube", {1, 1, 1}}},
         "argument cube must be [x, y, z] with x + y + z = 0"},
        {{{"op", "text"}, {"what", "requirements"}, {"building", "kiln"}, {"cube", {1, 0, -1}}},
         "no game running"},
        {{{"op", "text"}, {"what", "global"}, {"key", "builders"}}, "argument value is missing"},
        {{{"op", "text"}, {"what", "key"}, {"key", "T_UI_YEAR_N"}, {"args", {1, 2}}},
         "argument args must be an object of placeholder values"},
    };
    // The whole answer is compared, so an extra member fails as well. Member order counts too,
    // because ordered_json compares objects in order: ok first, then error.
    for (const auto& c : cases)
        EXPECT_EQ(sim.ask(c.command), (Json{{"ok", false}, {"error", c.error}})) << c.command;
    EXPECT_EQ(sim.finish(), 0);
}

}  // namespace
}  // namespace hx::test
