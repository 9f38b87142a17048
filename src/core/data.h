#pragma once
// All lasting state: the profile, the current saga with its current game, and the saved run of each
// mode, kept in sealed save files in the user data directory. Loaded once at start (boot), written at
// fixed moments of play. A file that cannot be used counts as absent, but it is never written over:
// it is set aside (or, when we may not read it, guarded) and the player is told; a failed write is
// a log line and a notice, and the record in memory stays for the next try.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/config/persistence.h"
#include "core/io/save_file.h"
#include "core/io/storage.h"
#include "core/model/records.h"
#include "core/platform.h"
#include "core/rng.h"
#include "core/run/run_record.h"
#include "core/signal.h"

namespace hx {

// A file the player must hear about: set aside at boot, guarded because it cannot be read, or not
// written. `key` is the notice's text; `moved_to` is empty when the file stayed where it was.
struct FileNotice {
    std::string key;
    std::string file;
    std::string moved_to;
    friend bool operator==(const FileNotice&, const FileNotice&) = default;
};
// The parameters of the "notice" overlay that shows it: [key, file, moved_to or null].
nlohmann::ordered_json notice_params(const FileNotice& notice);

class Data {
  public:
    Data(Storage& storage, Platform& platform, const Clock& clock,
         std::string_view pass_phrase = Config::save_pass_phrase);

    ProfileRecord profile;
    std::shared_ptr<SagaRecord> saga;
    // The record last saved or loaded for each mode. save() stores the current record itself here, so
    // later changes to the running game show here too until the run is unloaded.
    std::shared_ptr<SagaRecord> saved_saga, saved_single, saved_daily, saved_gauntlet;
    // The settlement's random source; its state goes into the game record at every save.
    Rng rng;

    Signal<> booted;
    // What the last boot found, for the root screen to show once the main menu stands. Later notices
    // (a failed write) go straight to open_overlay as "notice" [key, file, moved_to or null].
    std::vector<FileNotice> boot_notices;
    // Wired by Logic: asks for an overlay by key with its parameters.
    std::function<void(const std::string& key, nlohmann::ordered_json params)> open_overlay;

    // The current saga's game record, or nullptr: the same object as saga->game.
    GameRecord* game();
    const GameRecord* game() const;

    // A fresh saga record of the mode, with a fresh game record.
    void create_saga(int type);
    // A fresh game record (its own copy of the globals table) as the current saga's game. Does nothing
    // without a current saga.
    void create_game();
    // A default tile record at the cube of the current game's world, replacing any tile there. Without
    // a current game the tile is a scratch record that nothing keeps.
    TileRecord& add_tile(const Cube& cube);
    // The rule value, plus every local entry at the cube that holds it; nullopt when the game has no
    // such rule value (or there is no game).
    std::optional<double> get_global(RuleValue id, std::optional<Cube> cube = std::nullopt) const;
    // The same by the key a content table or a record names it by.
    std::optional<double> get_global_key(const std::string& key,
                                         std::optional<Cube> cube = std::nullopt) const;
    // Records a newly earned achievement: +25 renown, platform report, notice overlay, profile save.
    // An achievement already held changes nothing.
    void unlock_achievement(std::string_view key_text);

    // Loads the profile, then the saga, single, daily and gauntlet runs; then emits booted.
    void boot();
    // False when the file could not be written ("error saving file" is logged; play goes on).
    bool save_profile();
    // Writes the current saga record to its mode's file and makes it that mode's saved run.
    bool save();
    // Forgets and deletes the mode's run (`delete`), then unloads the current one.
    void delete_run(int type);
    // Makes the mode's saved run current (nothing when there is none).
    void load(int type);
    void unload();

    // The run being recorded for the current saga (a daily or gauntlet attempt), or nullptr. It is
    // saved, loaded and deleted with its mode's run, beside it in a file of its own.
    RunRecord* recording();
    // The recorded run of a mode, or nullptr (never recorded, or saved by a version that did not record).
    const RunRecord* run_of(int type) const;
    // Starts the mode's run afresh from now on, forgetting the one before.
    RunRecord& begin_run(int type, const GameplaySettings& gameplay, double now);
    static std::string run_file_of(int type);

    // The saved_ field of a mode; nullptr for an unknown mode.
    std::shared_ptr<SagaRecord>* saved_slot(int type);
    // The file of a mode; empty for an unknown mode.
    static std::string file_of(int type);

    // Writes that failed since this Data was made (the driver tells its answers by it).
    int write_failures() const { return write_failures_; }
    const std::string& last_failed_file() const { return last_failed_file_; }
    // Files not written because they could not be read at boot.
    const std::set<std::string>& blocked() const { return blocked_; }

  private:
    void load_profile();
    void load_run(int type);
    bool run_valid(const SagaRecord& record, int type) const;
    bool write_file(const std::string& name, const std::string& text);
    template <class T>
    std::optional<T> read_record(const std::string& name, std::string_view version);
    void put_aside(const std::string& name, int outcome, const std::string& version);
    bool unblock(const std::string& name);
    void report(FileNotice notice);

    Storage& storage_;
    Platform& platform_;
    const Clock& clock_;
    save_file::Key key_;
    TileRecord scratch_tile_;
    std::set<std::string> blocked_;
    bool booting_ = false;
    int write_failures_ = 0;
    std::string last_failed_file_;
    std::optional<RunRecord> run_daily_, run_gauntlet_;
    std::optional<RunRecord>* run_slot(int type);
    void load_recorded_run(int type);
};

}  // namespace hx
