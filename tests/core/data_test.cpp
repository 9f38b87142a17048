/*
 * Runs the profile and the four modes' saved runs through whole save and boot cycles. Most tests
 * save with one Data, then change the stored bytes, the clock or the access rights, and boot
 * another Data on the same storage to see what it offers and what it sets aside. The fixture holds
 * the storage, platform and clock that those instances share, so what one writes the next one
 * reads. Two tests use a real directory instead, one to search the raw bytes and one to kill a
 * process while it saves. A run has to be created before tiles can be kept in it or it can be
 * saved.
 */
#include "core/data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <variant>

#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/model/notation.h"
#include "core/temp_dir.h"
#include "core/util.h"

using namespace hx;
using ::testing::ElementsAre;

namespace {

// Records every reported achievement in order. An empty username means that the platform has no
// name to offer, and the profile then keeps its own.
struct FakePlatform : Platform {
    std::vector<std::string> unlocked;
    std::optional<std::string> username;
    void unlock_achievement(const std::string& key) override { unlocked.push_back(key); }
    std::optional<std::string> get_username() override { return username; }
};

constexpr double june_2024 = 1718000000.0;  // Mon 10 June 2024, 06:13 UTC
const std::string profile_file(Config::profile_file);

// Builds a file with the same sealing and key derivation the saves use, so tests can plant any
// content. With another phrase the container is well formed but does not open with the save key.
std::string sealed(const std::string& text, std::string_view phrase = Config::save_pass_phrase) {
    return save_file::seal(text, save_file::derive_key(phrase));
}
std::string sealed_json(const nlohmann::ordered_json& j) {
    return sealed(j.dump());
}

// Data works on the fixture's storage, platform and clock themselves, not on copies, so a test can
// change them under an instance that is already running. They are declared before runs, so they
// are destroyed after the instances that use them.
class DataTest : public ::testing::Test {
  protected:
    MemoryStorage storage;
    FakePlatform platform;
    FixedClock clock;
    // Holds pointers so that the references boot() returns stay valid: when the vector grows it
    // moves the pointers, not the Data objects.
    std::vector<std::unique_ptr<Data>> runs;

    DataTest() { clock.unix = june_2024; }

    // A new process start on the same data directory.
    Data& boot() {
        runs.push_back(std::make_unique<Data>(storage, platform, clock));
        runs.back()->boot();
        return *runs.back();
    }

    // Saves a profile under the given name and returns a copy of it. It boots first, so a second
    // call keeps the stored uuid and changes only the name, and its save rotates the first call's
    // file into the backup.
    ProfileRecord saved_profile(const std::string& name) {
        Data& d = boot();
        d.profile.name = name;
        d.profile.renown = 70;
        d.profile.achievements = {"T_ACHIEVEMENT_3"};
        EXPECT_TRUE(d.save_profile());
        return d.profile;
    }
};

bool is_uuid_v4(const std::string& s) {
    // The third group must start with the version digit 4 and the fourth with one of 8, 9, a or b,
    // the variant bits of a random UUID.
    static const std::regex re("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    return std::regex_match(s, re);
}

}  // namespace

TEST_F(DataTest, a_fresh_directory_boots_to_a_new_profile_and_no_runs) {
    int booted = 0;
    // Made by hand and not with the fixture's boot(), because the listener must be connected
    // before boot() sends the signal.
    auto d = std::make_unique<Data>(storage, platform, clock);
    auto c = d->booted.connect([&] { ++booted; });
    d->boot();
    EXPECT_EQ(booted, 1);
    EXPECT_EQ(d->profile.uuid.size(), 36u);
    EXPECT_TRUE(is_uuid_v4(d->profile.uuid)) << d->profile.uuid;
    EXPECT_EQ(d->profile.name, "Anonymous");
    EXPECT_EQ(d->profile.perks, std::vector<int>(Config::perk_count, 0));
    EXPECT_EQ(d->profile.version, "0.6.0");
    EXPECT_FALSE(d->saved_saga || d->saved_single || d->saved_daily || d->saved_gauntlet);
    EXPECT_EQ(d->saga, nullptr);
    EXPECT_EQ(d->game(), nullptr);
    EXPECT_TRUE(storage.files.empty());  // written at the first save_profile, not before

    // Nothing was written, so the second start finds no identity to keep and makes another one.
    Data& again = boot();
    EXPECT_NE(again.profile.uuid, d->profile.uuid);
}

TEST_F(DataTest, the_platform_name_replaces_the_profile_name_at_every_boot) {
    saved_profile("Ragnhild");
    platform.username = "SteamViking";
    EXPECT_EQ(boot().profile.name, "SteamViking");
    // No save happened while the platform's name was in use, so the file still holds the profile's
    // own name and the next boot brings it back.
    platform.username.reset();
    EXPECT_EQ(boot().profile.name, "Ragnhild");
}

TEST_F(DataTest, a_saved_profile_comes_back_and_its_achievements_are_reported_again) {
    ProfileRecord p = saved_profile("Ragnhild");
    // Emptied so that the report checked below can only come from the next boot.
    platform.unlocked.clear();
    Data& d = boot();
    EXPECT_EQ(d.profile, p);
    EXPECT_THAT(platform.unlocked, ElementsAre("T_ACHIEVEMENT_3"));
}

TEST_F(DataTest, a_profile_lacking_fields_gets_defaults_and_short_perks_are_padded) {
    ProfileRecord p;
    p.uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    p.name = "Ragnhild";
    p.clans_unlocked = {"T_CLAN_DEVOUT"};
    p.perks = {2, 1};
    auto j = notation::write(p);
    // The field held a clan before it was erased, so the empty list after boot is a default and
    // not a value that was read.
    j.erase("clans_unlocked");
    storage.files[profile_file] = sealed_json(j);
    Data& d = boot();
    EXPECT_EQ(d.profile.name, "Ragnhild");
    EXPECT_EQ(d.profile.uuid, p.uuid);
    EXPECT_TRUE(d.profile.clans_unlocked.empty());
    // The saved {2, 1} has to come back as 2, 1 and then zeros up to perk_count. The size is
    // asserted first because the next lines index into the list.
    ASSERT_EQ(d.profile.perks.size(), static_cast<std::size_t>(Config::perk_count));
    EXPECT_EQ(d.profile.perks[0], 2);
    EXPECT_EQ(d.profile.perks[1], 1);
    EXPECT_EQ(d.profile.perks.back(), 0);
}

TEST_F(DataTest, a_profile_without_an_identity_gets_one) {
    auto j = notation::write(ProfileRecord{});
    j.erase("uuid");
    storage.files[profile_file] = sealed_json(j);
    EXPECT_TRUE(is_uuid_v4(boot().profile.uuid));
}

TEST_F(DataTest, a_profile_of_another_version_is_set_aside_and_never_overwritten) {
    auto old = notation::write(ProfileRecord{});
    old["version"] = "0.5.0";
    old["uuid"] = "old-uuid";
    const std::string old_bytes = sealed_json(old);
    storage.files[profile_file] = old_bytes;

    Data& d = boot();
    EXPECT_TRUE(is_uuid_v4(d.profile.uuid));
    EXPECT_EQ(d.profile.renown, 0);
    // The new name is the old one plus ".v" and the version found in the file. The bytes are
    // compared exactly, so the file is moved as it was and not rewritten.
    EXPECT_EQ(storage.files.at("v2_profile.bin.v0.5.0"), old_bytes);
    ASSERT_TRUE(d.save_profile());
    EXPECT_EQ(storage.files.at("v2_profile.bin.v0.5.0"), old_bytes);
    EXPECT_FALSE(storage.exists("v2_profile.bin.bak"));  // the old file was not rotated into the backup

    // The old build wrote its file again: the second copy gets a name of its own.
    auto older = old;
    // A different renown makes this second old file distinguishable from the first, so the checks
    // can tell which of them ended up under which name.
    older["renown"] = 5;
    storage.files[profile_file] = sealed_json(older);
    storage.files.erase("v2_profile.bin.bak");
    boot();
    EXPECT_EQ(storage.files.at("v2_profile.bin.v0.5.0"), old_bytes);
    ASSERT_TRUE(storage.exists("v2_profile.bin.v0.5.0.1"));
    // The sealed bytes of this file were not kept, so the copy is opened and its text compared
    // instead.
    EXPECT_EQ(save_file::open(storage.files.at("v2_profile.bin.v0.5.0.1"),
                              save_file::derive_key(Config::save_pass_phrase)),
              older.dump());
}

// Every way a profile file can be unusable, each with and without a good backup.
TEST_F(DataTest, an_unusable_profile_boots_to_its_backup_or_else_to_a_fresh_profile) {
    // damage receives the good file's bytes and returns what is put in their place; several cases
    // ignore the input and build a file of their own.
    struct Case {
        const char* what;
        std::function<std::string(const std::string& good)> damage;
    };
    // The fixed seed gives the same random bytes on every run, so a failure can be repeated.
    std::mt19937 gen(11);
    // The cases go through the layers of a file in turn: a cut or altered container, a wrong key,
    // content that was not sealed at all, sealed text that is not JSON, and JSON with a missing
    // version, the wrong shape or a wrong field type.
    const std::vector<Case> cases = {
        {"cut in half", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        {"random bytes",
         [&](const std::string& g) {
             std::string s(g.size(), '\0');
             for (char& c : s) c = static_cast<char>(gen());
             return s;
         }},
        {"one flipped byte",
         [](const std::string& g) {
             std::string s = g;
             s[s.size() / 2] ^= 0x20;
             return s;
         }},
        {"another pass phrase",
         [](const std::string&) { return sealed(notation::to_text(ProfileRecord{}), "hunter2"); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"plain text record", [](const std::string&) { return notation::to_text(ProfileRecord{}); }},
        {"sealed non-JSON", [](const std::string&) { return sealed("not json {"); }},
        {"sealed JSON without version", [](const std::string&) { return sealed(R"({"name":"x"})"); }},
        {"sealed list", [](const std::string&) { return sealed("[1,2]"); }},
        {"sealed wrong field type",
         [](const std::string&) { return sealed(R"({"version":"0.6.0","renown":"lots"})"); }},
    };
    for (const auto& c : cases) {
        for (bool with_backup : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (with_backup ? ", with backup" : ", no backup"));
            storage.files.clear();
            ProfileRecord first = saved_profile("First");
            // The second save rotates "First" into the backup, so the file about to be damaged
            // holds "Second" and a boot that falls back has to show "First".
            ProfileRecord second = saved_profile("Second");
            ASSERT_TRUE(storage.exists("v2_profile.bin.bak"));
            if (!with_backup) storage.files.erase("v2_profile.bin.bak");
            storage.files[profile_file] = c.damage(storage.files[profile_file]);

            Data& d = boot();
            if (with_backup) {
                EXPECT_EQ(d.profile, first);
                // Saving now must not turn the damaged file into the only backup.
                ASSERT_TRUE(d.save_profile());
                // The save above wrote the recovered profile back under the main name, so this
                // boot can read it directly.
                Data& later = boot();
                EXPECT_EQ(later.profile, first);
                // With the main file gone, only the backup can answer. It must still hold "First",
                // which shows that the save did not rotate the damaged bytes over it.
                storage.files.erase(profile_file);
                EXPECT_EQ(boot().profile, first);
            } else {
                EXPECT_EQ(d.profile.name, "Anonymous");
                // Neither copy is readable here, so the old identity cannot be recovered and the
                // fresh profile gets a new uuid.
                EXPECT_NE(d.profile.uuid, second.uuid);
                EXPECT_TRUE(is_uuid_v4(d.profile.uuid));
            }
        }
    }
}

TEST(DataFiles, the_files_on_disk_never_show_the_records_in_the_clear) {
    test::TempDir tmp;
    DirStorage storage(tmp.path());
    NullPlatform platform;
    FixedClock clock;
    Data d(storage, platform, clock);
    d.boot();
    d.profile.name = "Ragnhild";
    d.profile.clans_unlocked = {"T_CLAN_DEVOUT"};
    // The profile and the run are each saved twice, because the second save turns the first file
    // into a backup and the backups are searched as well.
    ASSERT_TRUE(d.save_profile());
    ASSERT_TRUE(d.save_profile());
    d.create_saga(GAME_TYPE_SAGA);
    d.add_tile({0, 0, 0}).building = "homestead";
    ASSERT_TRUE(d.save());
    ASSERT_TRUE(d.save());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses round the first argument keep the line from being parsed as the
        // declaration of a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Field names are searched for as well as values, since either would reveal the JSON in
        // the file.
        for (const char* word :
             {"Ragnhild", "T_CLAN", "version", "homestead", "currency_cap", "0.6.0", "2.3.0"})
            EXPECT_EQ(bytes.find(word), std::string::npos) << entry.path() << " shows " << word;
    }
    EXPECT_EQ(files, 4);  // both files and their backups

    // A second Data on the same directory reads everything back, so the content is hidden on disk
    // but not lost.
    Data again(storage, platform, clock);
    again.boot();
    EXPECT_EQ(again.profile.name, "Ragnhild");
    ASSERT_TRUE(again.saved_saga);
    EXPECT_EQ(again.saved_saga->game->world.find({0, 0, 0})->building, "homestead");
}

TEST_F(DataTest, each_mode_is_saved_to_its_own_file_and_comes_back) {
    Data& d = boot();
    const std::vector<std::pair<int, std::string>> modes = {{GAME_TYPE_SAGA, "v2_saga.bin"},
                                                            {GAME_TYPE_SINGLE, "v2_single.bin"},
                                                            {GAME_TYPE_DAILY, "v2_daily.bin"},
                                                            {GAME_TYPE_GAUNTLET, "gauntlet.bin"}};
    std::vector<SagaRecord> written;
    for (const auto& [type, file] : modes) {
        d.create_saga(type);
        // A daily or gauntlet run is offered at boot only while its time string matches the
        // current day or week. Without these stamps the second boot would leave both slots empty.
        if (type == GAME_TYPE_DAILY) d.saga->time_string = Util::get_day_string(clock);
        if (type == GAME_TYPE_GAUNTLET) d.saga->time_string = Util::get_week_string(clock);
        // Each record carries its mode number, so a run that came back in the wrong slot would
        // fail the comparison at the end.
        d.saga->hagalaz = type;
        d.add_tile({1, -1, 0}).terrain = TERRAIN_SEA;
        // In doubles 0.1 + 0.2 is 0.30000000000000004 and not 0.3, so the comparison after the
        // reload fails if the text form drops digits.
        d.game()->currency_gain = 0.1 + 0.2;
        ASSERT_TRUE(d.save());
        EXPECT_TRUE(storage.exists(file));
        EXPECT_EQ(*d.saved_slot(type), d.saga);
        // A copy, because the saved slot and the current run are one object and would follow later
        // changes.
        written.push_back(*d.saga);
    }
    // Each mode was saved once, so there are four files and no backups yet.
    EXPECT_EQ(storage.files.size(), 4u);
    Data& again = boot();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        auto& slot = *again.saved_slot(modes[i].first);
        ASSERT_TRUE(slot) << modes[i].second;
        EXPECT_EQ(*slot, written[i]);
    }
}

TEST_F(DataTest, a_daily_from_yesterday_and_a_gauntlet_from_last_week_are_not_offered) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_DAILY);
    d.saga->time_string = Util::get_day_string(clock);
    ASSERT_TRUE(d.save());
    d.create_saga(GAME_TYPE_GAUNTLET);
    d.saga->time_string = Util::get_week_string(clock);
    d.saga->game.reset();  // between two of its settlements
    ASSERT_TRUE(d.save());

    Data& same_day = boot();
    EXPECT_TRUE(same_day.saved_daily);
    ASSERT_TRUE(same_day.saved_gauntlet);
    EXPECT_FALSE(same_day.saved_gauntlet->game.has_value());

    // One day of 86400 seconds turns the Monday into a Tuesday: the day string changes and the
    // week string does not.
    clock.unix = june_2024 + 86400;
    Data& next_day = boot();
    EXPECT_FALSE(next_day.saved_daily);
    EXPECT_TRUE(next_day.saved_gauntlet);         // same week
    EXPECT_TRUE(storage.exists("v2_daily.bin"));  // left until the mode's next save or delete

    // Seven days lead to the next Monday, the first day on which the gauntlet's week no longer
    // matches.
    clock.unix = june_2024 + 7 * 86400;
    EXPECT_FALSE(boot().saved_gauntlet);
    EXPECT_TRUE(storage.exists("gauntlet.bin"));
}

TEST_F(DataTest, a_run_in_the_wrong_file_or_of_another_version_is_not_offered) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SINGLE);
    ASSERT_TRUE(d.save());
    // The copied file opens and parses without trouble; only the type inside it disagrees with the
    // name it lies under.
    storage.files["v2_saga.bin"] = storage.files["v2_single.bin"];
    auto old = notation::write(SagaRecord{});
    old["version"] = "2.2.0";
    old["type"] = GAME_TYPE_DAILY;
    storage.files["v2_daily.bin"] = sealed_json(old);

    Data& again = boot();
    EXPECT_FALSE(again.saved_saga);
    EXPECT_TRUE(again.saved_single);
    EXPECT_FALSE(again.saved_daily);
    // A run of another version is moved aside under its version, as a profile is, so the plain
    // name is free for the mode's next save.
    EXPECT_TRUE(storage.exists("v2_daily.bin.v2.2.0"));
    EXPECT_FALSE(storage.exists("v2_daily.bin"));
}

TEST_F(DataTest, a_damaged_run_falls_back_to_its_backup) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SAGA);
    d.saga->hagalaz = 1;
    ASSERT_TRUE(d.save());
    d.saga->hagalaz = 2;
    ASSERT_TRUE(d.save());
    auto& f = storage.files["v2_saga.bin"];
    // One missing byte is enough to make the file unusable. The backup still holds the first save,
    // so the boot has to show hagalaz 1 and not 2.
    f.resize(f.size() - 1);
    Data& again = boot();
    ASSERT_TRUE(again.saved_saga);
    EXPECT_EQ(again.saved_saga->hagalaz, 1);
}

TEST_F(DataTest, save_makes_the_current_record_the_saved_one_and_load_brings_it_back) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SAGA);
    ASSERT_TRUE(d.save());
    // save() puts the current pointer in the slot and makes no copy, so changes made after it show
    // through the saved field even though the file does not have them yet.
    EXPECT_EQ(d.saved_saga, d.saga);
    d.game()->turn = 7;  // seen through the saved field: one object
    EXPECT_EQ(d.saved_saga->game->turn, 7);
    EXPECT_EQ(d.game(), &*d.saga->game);

    d.unload();
    EXPECT_EQ(d.saga, nullptr);
    EXPECT_EQ(d.game(), nullptr);
    EXPECT_TRUE(d.saved_saga);
    d.load(GAME_TYPE_SAGA);
    EXPECT_EQ(d.saga, d.saved_saga);
    EXPECT_EQ(d.game()->turn, 7);

    d.create_saga(GAME_TYPE_SAGA);  // a new run does not disturb the saved one until it is saved
    // create_saga() makes a new object and leaves the slot alone, so the saved run survives until
    // the new one is saved over it.
    EXPECT_NE(d.saga, d.saved_saga);
    EXPECT_EQ(d.saved_saga->game->turn, 7);

    d.unload();
    d.load(GAME_TYPE_SINGLE);  // nothing saved in that mode
    EXPECT_EQ(d.saga, nullptr);
}

TEST_F(DataTest, a_resumed_settlement_draws_what_the_run_drew_after_its_save) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SINGLE);
    d.game()->rng.seed = 1234;
    d.rng.init(d.game()->rng);
    // Moves the generator past its starting point, so a resumed run that began again from the seed
    // would draw other numbers than those collected below.
    for (int i = 0; i < 5; ++i) d.rng.next();
    ASSERT_TRUE(d.save());
    // save() has to copy the generator's live state into the record before writing. Otherwise the
    // file would keep an older state and a resumed settlement would repeat draws already made.
    EXPECT_EQ(d.game()->rng.state, d.rng.get_state());
    std::vector<std::uint32_t> after;
    // These draws come after the save, so the file knows nothing of them; the resumed run has to
    // arrive at the same ten numbers by itself.
    for (int i = 0; i < 10; ++i) after.push_back(d.rng.next());

    Data& again = boot();
    again.load(GAME_TYPE_SINGLE);
    ASSERT_NE(again.game(), nullptr);
    // The test starts the new generator from the loaded record itself, because the record only
    // carries the state.
    again.rng.init(again.game()->rng);
    std::vector<std::uint32_t> resumed;
    for (int i = 0; i < 10; ++i) resumed.push_back(again.rng.next());
    EXPECT_EQ(resumed, after);
}

TEST_F(DataTest, delete_forgets_the_run_its_backup_and_the_current_record) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_DAILY);
    d.saga->time_string = Util::get_day_string(clock);
    ASSERT_TRUE(d.save());
    // The second save creates the backup, which delete_run must remove too, or the next boot would
    // fall back to it and revive the run.
    ASSERT_TRUE(d.save());
    ASSERT_TRUE(storage.exists("v2_daily.bin.bak"));
    d.delete_run(GAME_TYPE_DAILY);
    EXPECT_FALSE(d.saved_daily);
    EXPECT_EQ(d.saga, nullptr);
    EXPECT_FALSE(storage.exists("v2_daily.bin"));
    EXPECT_FALSE(storage.exists("v2_daily.bin.bak"));
    EXPECT_FALSE(boot().saved_daily);  // the backup does not bring it back

    // A mode without a file: the field is cleared and the current run unloaded all the same.
    Data& e = boot();
    e.create_saga(GAME_TYPE_SAGA);
    // The slot is filled by hand without a save, so there is no file for delete_run to find.
    e.saved_saga = e.saga;
    e.delete_run(GAME_TYPE_SAGA);
    EXPECT_FALSE(e.saved_saga);
    EXPECT_EQ(e.saga, nullptr);
}

TEST_F(DataTest, a_failed_save_logs_one_line_and_keeps_the_previous_file) {
    Data& d = boot();
    d.profile.renown = 10;
    ASSERT_TRUE(d.save_profile());
    d.create_saga(GAME_TYPE_SAGA);
    ASSERT_TRUE(d.save());
    // A copy of the whole storage, so the later comparison covers the backups as well as the
    // files: a failed write must not leave a rotation half done.
    const auto before = storage.files;

    storage.fail_writes = true;
    d.profile.renown = 20;
    d.game()->turn = 3;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.save_profile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error saving file\n");
    // Capturing starts afresh for the second save, so each failed save is held to exactly one line
    // of its own.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error saving file\n");
    EXPECT_EQ(storage.files, before);
    EXPECT_EQ(d.game()->turn, 3);  // play goes on with the record in memory

    storage.fail_writes = false;
    // 10 is the value of the last save that worked; the 20 was never written.
    EXPECT_EQ(boot().profile.renown, 10);
}

TEST_F(DataTest, unlocking_an_achievement_once_rewards_reports_notifies_and_saves) {
    Data& d = boot();
    std::vector<std::pair<std::string, nlohmann::ordered_json>> overlays;
    // Records what the hook is called with, so the test can count the overlays as well as read
    // their parameters.
    d.open_overlay = [&](const std::string& key, nlohmann::ordered_json params) {
        overlays.emplace_back(key, params);
    };
    d.unlock_achievement("T_ACHIEVEMENT_2");
    EXPECT_EQ(d.profile.renown, 25);
    EXPECT_THAT(d.profile.achievements, ElementsAre("T_ACHIEVEMENT_2"));
    EXPECT_THAT(platform.unlocked, ElementsAre("T_ACHIEVEMENT_2"));
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].first, "unlock_achievement");
    EXPECT_EQ(overlays[0].second, nlohmann::ordered_json::array({"T_ACHIEVEMENT_2"}));
    // One unlock makes one write, although it changes both the renown and the list.
    EXPECT_EQ(storage.writes, 1);

    // The key is already in the profile, so the repeated call has to do nothing at all: no second
    // reward, report, overlay or write.
    d.unlock_achievement("T_ACHIEVEMENT_2");
    EXPECT_EQ(d.profile.renown, 25);
    EXPECT_EQ(d.profile.achievements.size(), 1u);
    EXPECT_EQ(overlays.size(), 1u);
    EXPECT_EQ(platform.unlocked.size(), 1u);
    EXPECT_EQ(storage.writes, 1);

    d.unlock_achievement("T_ACHIEVEMENT_5");
    // The test never saves by itself, so both achievements can only be in the file because each
    // unlock saved the profile.
    EXPECT_THAT(boot().profile.achievements, ElementsAre("T_ACHIEVEMENT_2", "T_ACHIEVEMENT_5"));
}

TEST_F(DataTest, get_global_adds_the_local_entries_that_hold_the_key) {
    Data& d = boot();
    EXPECT_EQ(d.get_global(RULE_CURRENCY_CAP), std::nullopt);  // no game
    d.create_saga(GAME_TYPE_SINGLE);
    const Cube a{1, -1, 0}, b{0, 1, -1};
    // Tile a has two entries with peat_farm, 1 and 0.5, and the global value is 0, so the lookup
    // there gives 0 + 1 + 0.5 = 1.5. The hunter value beside it must not be added.
    d.game()->locals[a] = {LocalEntry{.source = Cube{0, 0, 0}, .values = {{"peat_farm", 1}, {"hunter", 2}}},
                           LocalEntry{.source = std::nullopt, .values = {{"peat_farm", 0.5}}}};
    d.game()->locals[b] = {LocalEntry{.values = {{"hunter", 3}}}};

    // An unknown key gives no value, with or without a tile, which keeps it apart from a known
    // rule whose value is 0.
    EXPECT_EQ(d.get_global_key("no_such_rule"), std::nullopt);
    EXPECT_EQ(d.get_global_key("no_such_rule", a), std::nullopt);
    EXPECT_EQ(d.get_global(RULE_CURRENCY_CAP), 15);
    EXPECT_EQ(d.get_global(RULE_PEAT_FARM), 0);
    EXPECT_EQ(d.get_global(RULE_PEAT_FARM, a), 1.5);
    EXPECT_EQ(d.get_global(RULE_PEAT_FARM, b), 0);  // b's entries hold other keys only
    // A tile without entries adds nothing, so the global value comes back alone.
    EXPECT_EQ(d.get_global(RULE_PEAT_FARM, Cube{2, -1, -1}), 0);
}

TEST_F(DataTest, game_records_have_independent_globals) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SAGA);
    GameRecord* first = d.game();
    *first->globals.find("currency_cap") += 10;
    // A copy of the changed record, taken before create_game() gives the run a new game, so that
    // both can be compared afterwards.
    GameRecord kept = *first;
    d.create_game();
    // The new game starts from the table's 15 again while the copy keeps 15 + 10 = 25, so the
    // change leaked neither into the table nor into later games.
    EXPECT_EQ(d.get_global(RULE_CURRENCY_CAP), 15);
    EXPECT_EQ(*kept.globals.find("currency_cap"), 25);
    // The two 15s are unrelated: one is the row's position in the table, the other is the cap it
    // holds.
    EXPECT_EQ(Config::globals[15].key, "currency_cap");
    EXPECT_EQ(Config::globals[15].value, 15);
    EXPECT_EQ(d.game()->globals.size(), Config::globals.size());
}

TEST_F(DataTest, add_tile_replaces_a_tile_with_a_default_one) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SAGA);
    TileRecord& t = d.add_tile({0, 0, 0});
    t.building = "homestead";
    t.terrain = TERRAIN_HOMESTEAD;
    d.add_tile({1, -1, 0});
    EXPECT_EQ(d.game()->world.find({0, 0, 0})->building, "homestead");
    // Adding at an occupied place resets the tile in place: the building and terrain are gone, but
    // the world still has two tiles.
    TileRecord& again = d.add_tile({0, 0, 0});
    EXPECT_EQ(again, TileRecord{});
    EXPECT_EQ(d.game()->world.size(), 2u);
    EXPECT_EQ(d.game()->world.at_index(0).first, (Cube{0, 0, 0}));  // keeps its place in world order

    d.unload();
    d.add_tile({0, 0, 0}).terrain = TERRAIN_SEA;  // no game: kept nowhere, never a crash
    // The terrain set one line above is gone, since without a game each call hands out a default
    // tile.
    EXPECT_EQ(d.add_tile({0, 0, 0}), TileRecord{});
}

// A child saves in a tight loop and is killed at random moments; whatever moment it dies, the profile
// file holds one complete content that was written.
TEST(DataCrash, a_save_killed_at_any_moment_leaves_a_written_content) {
    test::TempDir tmp;
    // Two profiles of very different length, so a file cut short or mixed from both could not pass
    // for either.
    ProfileRecord small, large;
    small.name = "Small";
    small.uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    small.perks.assign(Config::perk_count, 0);
    large = small;
    large.name = "Large";
    for (int i = 0; i < 400; ++i) large.achievements.push_back("T_ACHIEVEMENT_" + std::to_string(i));

    // A shared mapping, because fork() gives the child its own copy of ordinary memory and the
    // parent would never see the child's count rise.
    auto* saves = static_cast<std::atomic<int>*>(
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(saves, MAP_FAILED);
    // The mapping is raw memory, so the atomic is constructed in place before either process uses
    // it.
    new (saves) std::atomic<int>(0);
    std::mt19937 gen(20240610);
    const auto key = save_file::derive_key(Config::save_pass_phrase);

    int rounds = 0;
    // Goes on until there have been at least 1000 saves and 20 kills. The limit of 1000 rounds
    // keeps a very slow machine from looping forever, and the count checked after the loop then
    // fails.
    while ((saves->load() < 1000 || rounds < 20) && rounds < 1000) {
        ++rounds;
        // The child sends one byte through this pipe after its first save, so the kill cannot come
        // before the round has saved something.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this block: it saves until it is killed, or ends with _exit,
        // which skips the exit handlers and buffered output inherited from the test process.
        if (pid == 0) {
            DirStorage storage(tmp.path());
            NullPlatform platform;
            FixedClock clock;
            Data d(storage, platform, clock);
            for (int i = 0;; ++i) {
                // Round 0 writes the large profile and the rounds then alternate, so each save
                // replaces content of a different length.
                d.profile = i % 2 ? small : large;
                if (!d.save_profile()) _exit(3);
                saves->fetch_add(1);
                if (i == 0 && write(ready[1], "x", 1) != 1) _exit(4);
            }
        }
        // The parent gives up its own write end. If the child then dies before sending the byte,
        // read() returns 0 and the assertion fails instead of waiting forever.
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // Waits between 0 and 10000 microseconds, so the kills fall at different points of a save.
        usleep(std::uniform_int_distribution<useconds_t>(0, 10000)(gen));
        kill(pid, SIGKILL);
        int status = 0;
        // Returns only when the child is gone, so no write is under way when the file is read
        // below. It also clears the child's process entry.
        waitpid(pid, &status, 0);
        // Tells the kill apart from the child's own exits: status 3 is a save that failed, 4 a
        // byte that could not be sent.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving by itself: " << status;

        // The file itself is complete, not just its backup.
        DirStorage storage(tmp.path());
        // Read straight from storage, because boot() could fall back to the backup and hide an
        // incomplete main file.
        auto bytes = storage.read(profile_file);
        ASSERT_TRUE(bytes) << "round " << rounds;
        auto text = save_file::open(*bytes, key);
        ASSERT_TRUE(text) << "round " << rounds;
        auto on_disk = notation::from_text<ProfileRecord>(*text);
        ASSERT_TRUE(on_disk);
        EXPECT_TRUE(*on_disk == small || *on_disk == large) << "round " << rounds;

        NullPlatform platform;
        FixedClock clock;
        Data d(storage, platform, clock);
        // Then the way the game itself would start on what the kill left behind, temporary
        // leftovers in the directory included.
        d.boot();
        ASSERT_TRUE(d.profile == small || d.profile == large) << "round " << rounds;
    }
    EXPECT_GE(saves->load(), 1000);
    munmap(saves, sizeof(std::atomic<int>));
}

namespace {

std::string other_container_byte(const std::string& good) {
    std::string s = good;
    s[4] = 2;  // the format byte after the magic
    return s;
}

}  // namespace

TEST_F(DataTest, a_file_we_cannot_open_is_set_aside_named_and_never_overwritten) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& good)> damage;
        bool backup_damaged_too;
    };
    // Only the last case keeps a backup, a damaged one, so no case has anything to fall back on. A
    // version that is not text cannot name a copy, so that file goes under ".damaged" like the
    // others.
    const std::vector<Case> cases = {
        {"cut short", [](const std::string& g) { return g.substr(0, 20); }, false},
        {"another container byte", other_container_byte, false},
        {"another pass phrase",
         [](const std::string&) { return sealed(notation::to_text(ProfileRecord{}), "hunter2"); }, false},
        {"a version written as a number", [](const std::string&) { return sealed(R"({"version":6})"); },
         false},
        {"both damaged", [](const std::string& g) { return g.substr(0, g.size() - 1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty storage, so a copy set aside by the previous case cannot
        // influence the name the next one gets.
        storage.files.clear();
        saved_profile("First");
        saved_profile("Second");
        const std::string bad = c.damage(storage.files[profile_file]);
        storage.files[profile_file] = bad;
        std::string bad_backup;
        if (c.backup_damaged_too)
            storage.files[profile_file + ".bak"] = bad_backup = "not ours at all";
        else
            storage.files.erase(profile_file + ".bak");

        testing::internal::CaptureStderr();
        Data& d = boot();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(d.profile.name, "Anonymous");
        EXPECT_NE(err.find("v2_profile.bin.damaged"), std::string::npos) << err;
        // A notice holds a text key, the file's name and its new name. Whole lists are compared,
        // so the main file has to be reported before its backup.
        std::vector<FileNotice> expected{{"T_UI_FILE_SET_ASIDE", profile_file, profile_file + ".damaged"}};
        if (c.backup_damaged_too)
            expected.push_back({"T_UI_FILE_SET_ASIDE", profile_file + ".bak", profile_file + ".bak.damaged"});
        EXPECT_EQ(d.boot_notices, expected);

        // Two saves later the bytes we could not read are still there, under their new name.
        ASSERT_TRUE(d.save_profile());
        // The second save rotates the first one's file, so by now both the main name and the
        // backup name have been written again.
        ASSERT_TRUE(d.save_profile());
        EXPECT_EQ(storage.files.at(profile_file + ".damaged"), bad);
        if (c.backup_damaged_too) {
            EXPECT_EQ(storage.files.at(profile_file + ".bak.damaged"), bad_backup);
        }
        // A file already set aside is not reported again, and the saved profile opens normally.
        EXPECT_TRUE(boot().boot_notices.empty());
    }
}

TEST_F(DataTest, a_damaged_run_is_set_aside_and_its_mode_starts_as_absent) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SINGLE);
    ASSERT_TRUE(d.save());
    storage.files.erase("v2_single.bin.bak");
    // The escape \x02 ends at the g only because g is not a hex digit; a word beginning with a
    // letter from a to f would be swallowed into it.
    storage.files["v2_single.bin"] = "\x01\x02garbage";
    Data& again = boot();
    EXPECT_FALSE(again.saved_single);
    EXPECT_EQ(again.boot_notices,
              (std::vector<FileNotice>{{"T_UI_FILE_SET_ASIDE", "v2_single.bin", "v2_single.bin.damaged"}}));
    EXPECT_EQ(storage.files.at("v2_single.bin.damaged"), "\x01\x02garbage");
}

TEST_F(DataTest, something_that_is_not_a_file_is_moved_out_of_the_way) {
    storage.not_files.insert(profile_file);
    Data& d = boot();
    EXPECT_EQ(d.boot_notices,
              (std::vector<FileNotice>{{"T_UI_FILE_SET_ASIDE", profile_file, profile_file + ".not-a-file"}}));
    EXPECT_TRUE(storage.not_files.count(profile_file + ".not-a-file"));
    // The move freed the name, so the profile can be saved there at once.
    EXPECT_TRUE(d.save_profile());
}

TEST_F(DataTest, a_file_we_may_not_read_blocks_its_saves_until_it_can_be_read) {
    saved_profile("Locked away");
    const std::string locked = storage.files.at(profile_file);
    storage.denied.insert(profile_file);
    std::vector<std::pair<std::string, nlohmann::ordered_json>> opened;

    Data& d = boot();
    d.open_overlay = [&](const std::string& key, nlohmann::ordered_json p) { opened.emplace_back(key, p); };
    EXPECT_EQ(d.profile.name, "Anonymous");
    // The third field is empty because the file was not moved: it stays in place under its own
    // name.
    EXPECT_EQ(d.boot_notices, (std::vector<FileNotice>{{"T_UI_FILE_BLOCKED", profile_file, ""}}));
    testing::internal::CaptureStderr();
    // What the file holds is unknown, so writing over it could destroy a good profile. The save is
    // refused, reported on stderr and in an overlay, and counted.
    EXPECT_FALSE(d.save_profile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error saving file\n");
    EXPECT_EQ(storage.files.at(profile_file), locked);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "notice");
    EXPECT_EQ(opened[0].second,
              nlohmann::ordered_json::parse(R"(["T_UI_SAVE_FAILED","v2_profile.bin",null])"));
    EXPECT_EQ(d.write_failures(), 1);

    // Readable again (the player fixed the permissions): what it held is moved aside, then saved over.
    storage.denied.clear();
    EXPECT_TRUE(d.save_profile());
    EXPECT_EQ(storage.files.at(profile_file + ".unreadable"), locked);
    // The profile just saved is the one that loads; the earlier one lives on only in the
    // ".unreadable" copy.
    EXPECT_EQ(boot().profile.name, "Anonymous");
}

TEST_F(DataTest, a_run_we_may_not_read_is_neither_written_nor_deleted) {
    Data& first = boot();
    first.create_saga(GAME_TYPE_SAGA);
    ASSERT_TRUE(first.save());
    const std::string locked = storage.files.at("v2_saga.bin");
    storage.denied.insert("v2_saga.bin");
    Data& d = boot();
    EXPECT_FALSE(d.saved_saga);
    d.create_saga(GAME_TYPE_SAGA);
    // Captured only to keep the expected error line out of the test output; the text itself is not
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.save());
    testing::internal::GetCapturedStderr();
    // Deleting is held back like saving, so the bytes must be unchanged after both attempts.
    d.delete_run(GAME_TYPE_SAGA);
    EXPECT_EQ(storage.files.at("v2_saga.bin"), locked);
}

namespace {

// Every path to a number in a JSON tree, as a list of keys and indices.
using JsonPath = std::vector<std::variant<std::string, std::size_t>>;
// Walks the tree depth first. The one path in at is extended before each descent and shortened
// after it, so it is unchanged on return, while out receives copies. For {"a":[1,{"b":2}]} the
// result is a/0 and a/1/b.
void number_paths(const nlohmann::ordered_json& j, JsonPath& at, std::vector<JsonPath>& out) {
    if (j.is_number()) {
        out.push_back(at);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            at.emplace_back(it.key());
            number_paths(it.value(), at, out);
            at.pop_back();
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            at.emplace_back(i);
            number_paths(j[i], at, out);
            at.pop_back();
        }
    }
}
// Follows a path from number_paths back to its value and returns a reference that can be assigned.
// The path has to fit the tree: on a missing key, operator[] of the JSON library would insert one.
nlohmann::ordered_json& at_path(nlohmann::ordered_json& j, const JsonPath& path) {
    nlohmann::ordered_json* p = &j;
    for (const auto& step : path) {
        if (const auto* key = std::get_if<std::string>(&step))
            p = &(*p)[*key];
        else
            p = &(*p)[std::get<std::size_t>(step)];
    }
    return *p;
}

}  // namespace

TEST_F(DataTest, every_number_of_a_saved_run_at_its_extremes_is_either_in_range_or_set_aside) {
    Data& d = boot();
    d.create_saga(GAME_TYPE_SAGA);
    // This and the next lines fill parts that are otherwise empty, such as the summaries, the
    // statuses and the local entries. An empty list holds no numbers, so its fields would escape
    // the test.
    d.saga->game->region = 1;
    d.saga->game->clan = 0;
    d.saga->games.push_back(SettlementSummary{});
    for (const Cube& c : {Cube{0, 0, 0}, Cube{1, -1, 0}}) d.add_tile(c).status.push_back(StatusEntry{});
    d.saga->game->masteries = {0, -1, -1, -1, -1};
    d.saga->game->locals.set(Cube{1, -1, 0}, {LocalEntry{Cube{0, 0, 0}, {}}});
    ASSERT_TRUE(d.save());
    const nlohmann::ordered_json good = notation::write(*d.saga);
    std::vector<JsonPath> paths;
    JsonPath at;
    number_paths(good, at, paths);
    // Guards against a walk that finds little or nothing, with which the loops below would pass
    // without testing much.
    ASSERT_GT(paths.size(), 60u);

    // Both ends of int, the largest 64-bit integer, doubles far outside any integer type,
    // 2147483648.0 as the first value past the int range, and a negative fraction.
    const nlohmann::ordered_json extremes[] = {
        2147483647, -2147483647 - 1, 9223372036854775807LL, 1e308, -1e308, 2147483648.0, -0.5};
    int set_aside = 0;
    for (const auto& path : paths) {
        for (const auto& extreme : extremes) {
            // Starts from the good record each time, so exactly one number is wrong and the
            // outcome belongs to that field alone.
            nlohmann::ordered_json j = good;
            at_path(j, path) = extreme;
            storage.files.clear();
            storage.files["v2_saga.bin"] = sealed_json(j);
            Data& again = boot();
            if (!again.saved_saga) {
                ++set_aside;
                EXPECT_TRUE(storage.exists("v2_saga.bin.damaged")) << j.dump();
                continue;
            }
            // Offered: then every number but the random state converts to an int without overflow.
            nlohmann::ordered_json back = notation::write(*again.saved_saga);
            std::vector<JsonPath> numbers;
            JsonPath here;
            number_paths(back, here, numbers);
            for (const auto& p : numbers) {
                // In a path such as game, rng and a field, the second step marks the random state.
                // The size is tested first because a number at the top level has only one step.
                if (p.size() > 1 && p[1] == JsonPath::value_type(std::string("rng"))) continue;
                double v = at_path(back, p).get<double>();
                EXPECT_TRUE(v >= -2147483648.0 && v <= 2147483647.0) << extreme << " offered in " << j.dump();
            }
        }
    }
    // At least one change must have been refused, otherwise the branch for files set aside would
    // never have been exercised.
    EXPECT_GT(set_aside, 0);
}

// A tile's action under way is saved as a list of at most one: none and one load and play on, two
// (which no play can write, and which the rules and the map would read differently) set the run aside.
TEST_F(DataTest, a_tile_holds_at_most_one_action_under_way_in_a_saved_run) {
    const nlohmann::ordered_json entry = notation::write(StatusEntry{
        .type = STATUS_BUILDING, .time_total = 10, .time_left = 4, .cost = 3, .building = "hunter"});
    struct Case {
        nlohmann::ordered_json list;
        bool loads;
    };
    const Case cases[] = {{nlohmann::ordered_json::array(), true},
                          {nlohmann::ordered_json::array({entry}), true},
                          {nlohmann::ordered_json::array({entry, entry}), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.dump());
        storage.files.clear();
        Data& d = boot();
        d.create_saga(GAME_TYPE_SAGA);
        d.add_tile(Cube{0, 0, 0});
        d.add_tile(Cube{1, -1, 0});
        nlohmann::ordered_json j = notation::write(*d.saga);
        // Tiles are keyed in the saved text by their cube coordinates. The list is replaced in the
        // JSON so that the case with two entries reaches the reader just as a file would deliver
        // it.
        j["game"]["world"]["1,-1,0"]["status"] = c.list;
        storage.files["v2_saga.bin"] = sealed_json(j);
        Data& again = boot();
        // Asserted because the lines below follow the pointer whenever the case is meant to load.
        ASSERT_EQ(again.saved_saga != nullptr, c.loads);
        EXPECT_EQ(storage.exists("v2_saga.bin.damaged"), !c.loads);
        if (!c.loads) continue;
        const TileRecord* tile = again.saved_saga->game->world.find(Cube{1, -1, 0});
        ASSERT_NE(tile, nullptr);
        if (c.list.empty()) {
            EXPECT_EQ(tile->active_status(), nullptr);
        } else {
            ASSERT_NE(tile->active_status(), nullptr);
            EXPECT_EQ(tile->active_status()->building, "hunter");
            EXPECT_EQ(tile->active_status()->time_left, 4);
        }
    }
}

TEST_F(DataTest, a_run_whose_numbers_would_overflow_the_rules_is_set_aside) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
    };
    // Each edit leaves valid JSON of the right version and changes a single thing, so the refusal
    // must come from the value itself. The cube key at the limit still sums to zero, so only its
    // size is wrong.
    const std::vector<Case> cases = {
        {"a cube key at the int limit",
         [](auto& j) { j["game"]["world"]["2147483647,-2147483647,0"] = j["game"]["world"]["0,0,0"]; }},
        {"a cube value at the int limit",
         [](auto& j) {
             // The smallest int is written as a subtraction because the literal 2147483648 does
             // not fit an int. The coordinates sum to 2147483647 + 1 - 2147483648 = 0, so the cube
             // is wrong only in its range.
             j["game"]["sea_direction"] = nlohmann::ordered_json::array({2147483647, 1, -2147483647 - 1});
         }},
        {"a winter bound of 1e308", [](auto& j) { j["game"]["winter"]["max"] = 1e308; }},
        {"a winter bound of -1e308", [](auto& j) { j["game"]["winter"]["min"] = -1e308; }},
        {"a cap of -1e308", [](auto& j) { j["game"]["globals"]["currency_cap"] = -1e308; }},
        {"a terrain past the table", [](auto& j) { j["game"]["world"]["0,0,0"]["terrain"] = 99; }},
        {"a clan past the table", [](auto& j) { j["game"]["clan"] = 1000; }},
        {"a mastery tier past the tree", [](auto& j) { j["game"]["masteries"][0] = 7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storage.files.clear();
        Data& d = boot();
        d.create_saga(GAME_TYPE_SAGA);
        // Some of the edits copy or change the tile at "0,0,0" by its key, so it has to exist
        // before the record is written out.
        d.add_tile(Cube{0, 0, 0});
        nlohmann::ordered_json j = notation::write(*d.saga);
        c.edit(j);
        storage.files["v2_saga.bin"] = sealed_json(j);
        Data& again = boot();
        EXPECT_FALSE(again.saved_saga);
        EXPECT_TRUE(storage.exists("v2_saga.bin.damaged"));
    }
}
