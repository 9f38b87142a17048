#include "core/data.h"

#include <iostream>

#include "core/config/achievements.h"
#include "core/config/clans.h"
#include "core/model/notation.h"
#include "core/model/record_ranges.h"
#include "core/util.h"

namespace hx {

namespace {

using Json = nlohmann::ordered_json;

// A version text as part of a file name: only harmless characters, never a path.
std::string version_suffix(const std::string& version) {
    std::string out;
    for (char c : version) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                  c == '-' || c == '_';
        if (ok && out.size() < 32) out += c;
    }
    return ".v" + (out.empty() ? std::string("unknown") : out);
}

// The first free name of target, target.1, target.2, ...; the file is moved there, never over
// anything. Empty when it could not be moved.
std::string set_aside(Storage& storage, const std::string& name, const std::string& target) {
    if (storage.rename(name, target, false)) return target;
    for (int i = 1; i < 100; ++i) {
        std::string numbered = target + "." + std::to_string(i);
        if (storage.rename(name, numbered, false)) return numbered;
    }
    return {};
}

enum class Outcome { missing, denied, not_a_file, damaged, other_version, ok };

template <class T>
struct FileRead {
    Outcome outcome = Outcome::missing;
    std::string version;
    T record{};
};

// One file: sealed with our key, JSON, an object with a version text, and of our layout.
template <class T>
FileRead<T> read_one(const Storage& storage, const save_file::Key& key, const std::string& name,
                     std::string_view version) {
    FileRead<T> r;
    ReadResult bytes = storage.read_file(name);
    switch (bytes.status) {
        case ReadStatus::OK:
            break;
        case ReadStatus::MISSING:
            return r;
        case ReadStatus::DENIED:
            r.outcome = Outcome::denied;
            return r;
        case ReadStatus::NOT_A_FILE:
            r.outcome = Outcome::not_a_file;
            return r;
        case ReadStatus::FAILED:
            r.outcome = Outcome::damaged;
            return r;
    }
    r.outcome = Outcome::damaged;
    auto text = save_file::open(bytes.bytes, key);
    if (!text) return r;
    Json j = Json::parse(text->begin(), text->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return r;
    auto v = j.find("version");
    if (v == j.end() || !v->is_string()) return r;
    if (v->get<std::string>() != version) {
        r.outcome = Outcome::other_version;
        r.version = v->get<std::string>();
        return r;
    }
    if (!notation::read(j, r.record) || !in_range(r.record)) return r;
    r.outcome = Outcome::ok;
    return r;
}

}  // namespace

nlohmann::ordered_json notice_params(const FileNotice& n) {
    return Json::array({n.key, n.file, n.moved_to.empty() ? Json(nullptr) : Json(n.moved_to)});
}

// What to do with a file that was there but could not be used: move it aside under a name that says
// why, or, when we may not even read it, leave it and refuse to write over it.
void Data::put_aside(const std::string& name, int outcome, const std::string& version) {
    std::string suffix;
    switch (static_cast<Outcome>(outcome)) {
        case Outcome::damaged:
            suffix = ".damaged";
            break;
        case Outcome::not_a_file:
            suffix = ".not-a-file";
            break;
        case Outcome::other_version:
            suffix = version_suffix(version);
            break;
        case Outcome::denied:
            blocked_.insert(name);
            report({"T_UI_FILE_BLOCKED", name, {}});
            return;
        default:
            return;
    }
    std::string moved = set_aside(storage_, name, name + suffix);
    if (moved.empty()) {
        // It stays where it is: better no save at all than one written over it.
        blocked_.insert(name);
        report({"T_UI_FILE_BLOCKED", name, {}});
        return;
    }
    report({"T_UI_FILE_SET_ASIDE", name, moved});
}

void Data::report(FileNotice notice) {
    if (notice.key == "T_UI_FILE_SET_ASIDE")
        std::cerr << notice.file << " could not be used and was moved to " << notice.moved_to << std::endl;
    else if (notice.key == "T_UI_FILE_BLOCKED")
        std::cerr << notice.file << " cannot be read; it is kept and not written until it can be"
                  << std::endl;
    if (booting_) {
        boot_notices.push_back(std::move(notice));
    } else if (open_overlay) {
        open_overlay("notice", notice_params(notice));
    }
}

// A record of our layout from <name>, else from its backup; nullopt when neither holds one. Whatever
// was there and could not be used is set aside (or, unreadable, guarded) before anything is written.
template <class T>
std::optional<T> Data::read_record(const std::string& name, std::string_view version) {
    auto main = read_one<T>(storage_, key_, name, version);
    if (main.outcome == Outcome::ok) return std::move(main.record);
    put_aside(name, static_cast<int>(main.outcome), main.version);

    const std::string bak = Storage::backup_name(name);
    auto backup = read_one<T>(storage_, key_, bak, version);
    if (backup.outcome == Outcome::ok) return std::move(backup.record);
    put_aside(bak, static_cast<int>(backup.outcome), backup.version);
    // The next write rotates the main file into the backup's place.
    if (blocked_.count(bak)) blocked_.insert(name);
    return std::nullopt;
}

namespace {

constexpr int run_types[] = {GAME_TYPE_SAGA, GAME_TYPE_SINGLE, GAME_TYPE_DAILY, GAME_TYPE_GAUNTLET};

}  // namespace

Data::Data(Storage& storage, Platform& platform, const Clock& clock, std::string_view pass_phrase)
    : storage_(storage), platform_(platform), clock_(clock), key_(save_file::derive_key(pass_phrase)) {}

GameRecord* Data::game() {
    return saga && saga->game ? &*saga->game : nullptr;
}
const GameRecord* Data::game() const {
    return saga && saga->game ? &*saga->game : nullptr;
}

void Data::create_saga(int type) {
    saga = std::make_shared<SagaRecord>();
    saga->type = type;
    create_game();
}

void Data::create_game() {
    if (!saga) return;
    saga->game = GameRecord{};
}

TileRecord& Data::add_tile(const Cube& cube) {
    GameRecord* g = game();
    if (!g) {
        scratch_tile_ = TileRecord{};
        return scratch_tile_;
    }
    return g->world.set(cube, TileRecord{});
}

std::optional<double> Data::get_global(RuleValue id, std::optional<Cube> cube) const {
    return get_global_key(Config::key_text_of(id), cube);
}

std::optional<double> Data::get_global_key(const std::string& key, std::optional<Cube> cube) const {
    const GameRecord* g = game();
    if (!g) return std::nullopt;
    const double* value = g->globals.find(key);
    if (!value) return std::nullopt;
    double result = *value;
    if (cube) {
        if (const auto* entries = g->locals.find(*cube))
            for (const auto& entry : *entries)
                if (const double* amount = entry.values.find(key)) result += *amount;
    }
    return result;
}

void Data::unlock_achievement(std::string_view key_text) {
    const std::string key(key_text);
    for (const auto& held : profile.achievements)
        if (held == key) return;
    profile.renown += Config::achievement_renown;
    profile.achievements.push_back(key);
    platform_.unlock_achievement(key);
    if (open_overlay) open_overlay("unlock_achievement", nlohmann::ordered_json::array({key}));
    save_profile();
}

void Data::boot() {
    boot_notices.clear();
    booting_ = true;
    load_profile();
    for (int type : run_types) load_run(type);
    booting_ = false;
    booted.emit();
}

void Data::load_profile() {
    auto record = read_record<ProfileRecord>(std::string(Config::profile_file), PROFILE_VERSION);
    if (record) {
        // Fields the file lacks already hold the template's defaults.
        profile = std::move(*record);
        // A platform that lost the achievements gets them back.
        for (const auto& key : profile.achievements) platform_.unlock_achievement(key);
    } else {
        profile = ProfileRecord{};
    }
    // A profile without an identity would share the empty one with every other such player on the
    // leaderboards; it gets its own, as a new profile does.
    if (profile.uuid.empty()) profile.uuid = Util::uuidv4(process_rng());
    if (profile.perks.size() < static_cast<std::size_t>(Config::perk_count))
        profile.perks.resize(static_cast<std::size_t>(Config::perk_count), 0);
    if (auto name = platform_.get_username(); name && !name->empty()) profile.name = *name;
}

bool Data::run_valid(const SagaRecord& record, int type) const {
    if (record.type != type) return false;
    if (type == GAME_TYPE_DAILY) return record.time_string == Util::get_day_string(clock_);
    if (type == GAME_TYPE_GAUNTLET) return record.time_string == Util::get_week_string(clock_);
    return true;
}

void Data::load_run(int type) {
    auto* slot = saved_slot(type);
    if (!slot) return;
    slot->reset();
    auto record = read_record<SagaRecord>(file_of(type), SAGA_VERSION);
    // A stale daily or gauntlet stays on disk until the mode's next save or delete replaces it.
    if (record && run_valid(*record, type)) *slot = std::make_shared<SagaRecord>(std::move(*record));
    load_recorded_run(type);
}

std::optional<RunRecord>* Data::run_slot(int type) {
    if (type == GAME_TYPE_DAILY) return &run_daily_;
    if (type == GAME_TYPE_GAUNTLET) return &run_gauntlet_;
    return nullptr;
}

std::string Data::run_file_of(int type) {
    std::string name = file_of(type);
    return name.empty() ? name : name + ".run";
}

// The record of a run saved before runs were recorded, or whose recording is damaged, goes on
// unrecorded: it still plays, only its score cannot be shown to be real.
void Data::load_recorded_run(int type) {
    auto* run = run_slot(type);
    if (!run) return;
    run->reset();
    auto* saved = saved_slot(type);
    if (!saved || !*saved) return;
    std::optional<std::string> bytes = storage_.read(run_file_of(type));
    if (!bytes) return;
    std::optional<std::string> text = save_file::open(*bytes, key_);
    std::string error;
    // Our own recording is never cut short by the limits put on runs from elsewhere.
    RunLimits own{.max_bytes = std::size_t(-1), .max_commands = std::size_t(-1), .max_frames = INT64_MAX};
    if (text) *run = read_run(*text, error, own);
}

RunRecord* Data::recording() {
    if (!saga || !saga->type) return nullptr;
    auto* run = run_slot(*saga->type);
    return run && *run ? &**run : nullptr;
}

const RunRecord* Data::run_of(int type) const {
    auto* run = const_cast<Data*>(this)->run_slot(type);
    return run && *run ? &**run : nullptr;
}

RunRecord& Data::begin_run(int type, const GameplaySettings& gameplay, double now) {
    auto* run = run_slot(type);
    *run = RunRecord{};
    (*run)->mode = type == GAME_TYPE_DAILY ? "daily" : "gauntlet";
    (*run)->gameplay = gameplay;
    (*run)->last_gameplay = gameplay;
    (*run)->now = now;
    (*run)->tutorial = profile.tutorial;
    (*run)->profile = notation::write(profile);
    return **run;
}

// A file we could not read at boot is written over only once it can be read, and then only after
// what it holds has been moved aside.
bool Data::unblock(const std::string& name) {
    for (const std::string& f : {name, Storage::backup_name(name)}) {
        if (!blocked_.count(f)) continue;
        ReadStatus status = storage_.read_file(f).status;
        if (status == ReadStatus::DENIED) return false;
        if (status != ReadStatus::MISSING && set_aside(storage_, f, f + ".unreadable").empty()) return false;
        blocked_.erase(f);
    }
    blocked_.erase(name);
    return true;
}

bool Data::write_file(const std::string& name, const std::string& text) {
    if (unblock(name)) {
        std::string bytes = save_file::seal(text, key_);
        if (!bytes.empty() && storage_.write_atomic(name, bytes)) return true;
    }
    std::cerr << "error saving file" << std::endl;
    ++write_failures_;
    last_failed_file_ = name;
    if (open_overlay) open_overlay("notice", notice_params({"T_UI_SAVE_FAILED", name, {}}));
    return false;
}

bool Data::save_profile() {
    return write_file(std::string(Config::profile_file), notation::to_text(profile));
}

bool Data::save() {
    if (!saga || !saga->type) return false;
    auto* slot = saved_slot(*saga->type);
    if (!slot) return false;
    *slot = saga;
    if (saga->game) saga->game->rng.state = rng.get_state();
    if (!write_file(file_of(*saga->type), notation::to_text(*saga))) return false;
    if (const RunRecord* run = recording()) return write_file(run_file_of(*saga->type), write_run(*run));
    return true;
}

void Data::delete_run(int type) {
    auto* slot = saved_slot(type);
    if (!slot) return;
    slot->reset();
    // A file we could not read is not ours to delete either.
    const std::string name = file_of(type);
    if (!blocked_.count(name) && !blocked_.count(Storage::backup_name(name))) storage_.remove(name);
    if (auto* run = run_slot(type)) {
        run->reset();
        storage_.remove(run_file_of(type));
    }
    unload();
}

void Data::load(int type) {
    auto* slot = saved_slot(type);
    if (!slot || !*slot) return;
    saga = *slot;
}

void Data::unload() {
    saga.reset();
}

std::shared_ptr<SagaRecord>* Data::saved_slot(int type) {
    switch (type) {
        case GAME_TYPE_SAGA:
            return &saved_saga;
        case GAME_TYPE_SINGLE:
            return &saved_single;
        case GAME_TYPE_DAILY:
            return &saved_daily;
        case GAME_TYPE_GAUNTLET:
            return &saved_gauntlet;
        default:
            return nullptr;
    }
}

std::string Data::file_of(int type) {
    switch (type) {
        case GAME_TYPE_SAGA:
            return std::string(Config::saga_file);
        case GAME_TYPE_SINGLE:
            return std::string(Config::single_file);
        case GAME_TYPE_DAILY:
            return std::string(Config::daily_file);
        case GAME_TYPE_GAUNTLET:
            return std::string(Config::gauntlet_file);
        default:
            return {};
    }
}

}  // namespace hx
