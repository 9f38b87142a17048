#include "core/data.h"

#include <iostream>

#include "core/config/clans.h"
#include "core/model/notation.h"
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

// Moves a file out of the way of our saves. Files of another layout version are kept under a name of
// their own, never overwritten, so a player who goes back to the build that wrote them loses nothing.
void set_aside(Storage& storage, const std::string& name, const std::string& target, bool replace) {
    if (replace) {
        storage.rename(name, target, true);
        return;
    }
    if (storage.rename(name, target, false)) return;
    for (int i = 1; i < 100; ++i)
        if (storage.rename(name, target + "." + std::to_string(i), false)) return;
}

enum class Outcome { missing, unreadable, other_version, ok };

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
    auto bytes = storage.read(name);
    if (!bytes) return r;
    r.outcome = Outcome::unreadable;
    auto text = save_file::open(*bytes, key);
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
    if (!notation::read(j, r.record)) return r;
    r.outcome = Outcome::ok;
    return r;
}

// A record of our layout from <name>, else from its backup; nullopt when neither holds one.
template <class T>
std::optional<T> read_record(Storage& storage, const save_file::Key& key, const std::string& name,
                             std::string_view version) {
    auto main = read_one<T>(storage, key, name, version);
    if (main.outcome == Outcome::ok) return std::move(main.record);
    if (main.outcome == Outcome::other_version)
        set_aside(storage, name, name + version_suffix(main.version), false);

    const std::string bak = Storage::backup_name(name);
    auto backup = read_one<T>(storage, key, bak, version);
    if (backup.outcome == Outcome::ok) {
        // The next save would turn the damaged file into the backup and lose the good one.
        if (main.outcome == Outcome::unreadable) set_aside(storage, name, name + ".unreadable", true);
        return std::move(backup.record);
    }
    if (backup.outcome == Outcome::other_version)
        set_aside(storage, bak, bak + version_suffix(backup.version), false);
    return std::nullopt;
}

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

std::optional<double> Data::get_global(const std::string& key, std::optional<Cube> cube) const {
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

void Data::unlock_achievement(const std::string& key) {
    for (const auto& held : profile.achievements)
        if (held == key) return;
    profile.renown += 25;
    profile.achievements.push_back(key);
    platform_.unlock_achievement(key);
    if (open_overlay) open_overlay("unlock_achievement", nlohmann::ordered_json::array({key}));
    save_profile();
}

void Data::boot() {
    load_profile();
    for (int type : run_types) load_run(type);
    booted.emit();
}

void Data::load_profile() {
    auto record =
        read_record<ProfileRecord>(storage_, key_, std::string(Config::profile_file), PROFILE_VERSION);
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
    auto record = read_record<SagaRecord>(storage_, key_, file_of(type), SAGA_VERSION);
    // A stale daily or gauntlet stays on disk until the mode's next save or delete replaces it.
    if (record && run_valid(*record, type)) *slot = std::make_shared<SagaRecord>(std::move(*record));
}

bool Data::write_file(const std::string& name, const std::string& text) {
    std::string bytes = save_file::seal(text, key_);
    if (!bytes.empty() && storage_.write_atomic(name, bytes)) return true;
    std::cerr << "error saving file" << std::endl;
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
    return write_file(file_of(*saga->type), notation::to_text(*saga));
}

void Data::delete_run(int type) {
    auto* slot = saved_slot(type);
    if (!slot) return;
    slot->reset();
    storage_.remove(file_of(type));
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
