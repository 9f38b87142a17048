#pragma once
// The desktop store build's adapter: our own small stand-in for the store's API. It records unlocked
// achievements and the store's stats in a file of the data directory, and answers the user name and
// language from its settings file ("store.cfg" in the same directory:
//   [store]
//   user_name = Astrid
//   language = english
// ). A key that is missing or empty answers none.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

namespace hx {

inline constexpr const char* STORE_SETTINGS_FILE = "store.cfg";
inline constexpr const char* STORE_STATS_FILE = "store_stats.json";

struct StoreSettings {
    std::optional<std::string> user_name;
    std::optional<std::string> language;
};

// Missing or unreadable file: no values.
StoreSettings load_store_settings(const std::filesystem::path& file);

struct StoreStats {
    std::vector<std::string> achievements;  // in the order first reported
    int reports = 0;                        // achievement reports, repeats included
    int stores = 0;                         // times the stats were stored
    friend bool operator==(const StoreStats&, const StoreStats&) = default;
};

// A missing or damaged file counts as empty stats.
StoreStats load_store_stats(const std::filesystem::path& file);

class StorePlatform final : public Platform {
  public:
    StorePlatform(std::filesystem::path data_dir, StoreSettings settings);
    // Reads the settings from store.cfg in the data directory.
    explicit StorePlatform(std::filesystem::path data_dir);

    void unlock_achievement(const std::string& key) override;
    std::optional<std::string> get_username() override { return settings_.user_name; }
    std::optional<std::string> get_lang() override { return settings_.language; }
    bool is_store_build() const override { return true; }

    const StoreStats& stats() const { return stats_; }

  private:
    void store_stats();

    std::filesystem::path data_dir_;
    StoreSettings settings_;
    StoreStats stats_;
};

// The iOS build's adapter. This build has no system review facility to call, so the request does
// nothing, as it would on a system that lacks the facility.
class IosPlatform final : public Platform {
  public:
    void request_review() override {}
};

enum class PlatformKind { NONE, STORE, IOS };

// The adapter of the build: picked once at start and kept for the whole run.
std::unique_ptr<Platform> make_platform(PlatformKind kind, const std::filesystem::path& data_dir);
// The kind this build was configured for (CMake's HEXSTEAD_PLATFORM: none, store or ios).
PlatformKind build_platform_kind();

}  // namespace hx
