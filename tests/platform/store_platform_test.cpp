#include "platform/store_platform.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/service_process.h"

namespace hx {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(StorePlatform, achievements_are_recorded_once_and_stored_at_every_report) {
    auto dir = testing::fresh_temp_dir("store");
    {
        StorePlatform store(dir, StoreSettings{});
        store.unlock_achievement("T_ACHIEVEMENT_1");
        store.unlock_achievement("T_ACHIEVEMENT_4");
        store.unlock_achievement("T_ACHIEVEMENT_1");
        store.unlock_achievement("");
        EXPECT_EQ(store.stats(), (StoreStats{{"T_ACHIEVEMENT_1", "T_ACHIEVEMENT_4"}, 3, 3}));
    }
    // The next start reads them back and reports add up.
    StorePlatform again(dir, StoreSettings{});
    EXPECT_EQ(again.stats().achievements, (std::vector<std::string>{"T_ACHIEVEMENT_1", "T_ACHIEVEMENT_4"}));
    again.unlock_achievement("T_ACHIEVEMENT_4");
    EXPECT_EQ(load_store_stats(dir / STORE_STATS_FILE),
              (StoreStats{{"T_ACHIEVEMENT_1", "T_ACHIEVEMENT_4"}, 4, 4}));
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(STORE_STATS_FILE) + ".tmp")));
}

TEST(StorePlatform, a_damaged_stats_file_counts_as_empty) {
    auto dir = testing::fresh_temp_dir("store-damaged");
    for (const char* text :
         {"", "not json", "[]", R"({"achievements": [1], "reports": 1, "stores": 1})",
          R"({"achievements": ["a"], "reports": -1, "stores": 1})", R"({"achievements": ["a"]})"}) {
        write(dir / STORE_STATS_FILE, text);
        EXPECT_EQ(load_store_stats(dir / STORE_STATS_FILE), StoreStats{}) << text;
    }
    StorePlatform store(dir, StoreSettings{});
    store.unlock_achievement("T_ACHIEVEMENT_2");
    EXPECT_EQ(load_store_stats(dir / STORE_STATS_FILE).achievements,
              std::vector<std::string>{"T_ACHIEVEMENT_2"});
}

TEST(StorePlatform, user_name_and_language_come_from_its_settings_file) {
    auto dir = testing::fresh_temp_dir("store-settings");
    StorePlatform none(dir);
    EXPECT_EQ(none.get_username(), std::nullopt);
    EXPECT_EQ(none.get_lang(), std::nullopt);
    EXPECT_TRUE(none.is_store_build());

    write(dir / STORE_SETTINGS_FILE,
          "; the stand-in store's own settings\n[other]\nuser_name = Wrong\n[store]\r\n"
          "user_name =  \"Astrid \u00d3lafsd\u00f3ttir\" \r\nlanguage=schinese\nbroken line\n");
    StorePlatform store(dir);
    EXPECT_EQ(store.get_username(), "Astrid \u00d3lafsd\u00f3ttir");
    EXPECT_EQ(store.get_lang(), "schinese");

    write(dir / STORE_SETTINGS_FILE, "[store]\nuser_name=\nlanguage = \x01\n");
    StorePlatform empty(dir);
    EXPECT_EQ(empty.get_username(), std::nullopt);
    EXPECT_EQ(empty.get_lang(), std::nullopt);
}

TEST(PlatformFacade, each_build_gets_its_adapter) {
    auto dir = testing::fresh_temp_dir("facade");
    write(dir / STORE_SETTINGS_FILE, "[store]\nuser_name=Astrid\n");
    auto store = make_platform(PlatformKind::STORE, dir);
    EXPECT_TRUE(store->is_store_build());
    EXPECT_EQ(store->get_username(), "Astrid");

    for (auto kind : {PlatformKind::NONE, PlatformKind::IOS}) {
        auto p = make_platform(kind, dir);
        EXPECT_FALSE(p->is_store_build());
        EXPECT_EQ(p->get_username(), std::nullopt);
        EXPECT_EQ(p->get_lang(), std::nullopt);
        p->unlock_achievement("T_ACHIEVEMENT_1");
        p->request_review();
        p->poll();
    }
    // Only the store adapter writes into the data directory.
    EXPECT_FALSE(std::filesystem::exists(dir / STORE_STATS_FILE));
    EXPECT_EQ(build_platform_kind(), PlatformKind::NONE);
}

}  // namespace
}  // namespace hx
