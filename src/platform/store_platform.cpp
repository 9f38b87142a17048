#include "platform/store_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/backend/player_name.h"

namespace hx {

namespace {

constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;
constexpr std::size_t MAX_STATS_BYTES = 1 << 20;
constexpr std::size_t MAX_KEY_LENGTH = 128;

std::optional<std::string> read_small_file(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    auto n = static_cast<std::size_t>(in.gcount());
    if (n > limit) return std::nullopt;
    text.resize(n);
    return text;
}

std::string trim(std::string s) {
    auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    auto last = s.find_last_not_of(" \t\r");
    s = s.substr(first, last - first + 1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Temporary file, flushed to disk, renamed over the old one: a crash leaves either file whole.
bool write_atomically(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t off = 0;
    while (off < text.size()) {
        ssize_t w = ::write(fd, text.data() + off, text.size() - off);
        if (w <= 0) break;
        off += static_cast<std::size_t>(w);
    }
    bool ok = off == text.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

std::optional<std::string> non_empty(std::string s) {
    s = clean_player_name(s, 128);
    if (s.empty()) return std::nullopt;
    return s;
}

}  // namespace

StoreSettings load_store_settings(const std::filesystem::path& file) {
    StoreSettings out;
    auto text = read_small_file(file, MAX_SETTINGS_BYTES);
    if (!text) return out;
    std::istringstream lines(*text);
    std::string line, section;
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        auto eq = line.find('=');
        if (section != "store" || eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (key == "user_name") out.user_name = non_empty(value);
        if (key == "language") out.language = non_empty(value);
    }
    return out;
}

StoreStats load_store_stats(const std::filesystem::path& file) {
    StoreStats out;
    auto text = read_small_file(file, MAX_STATS_BYTES);
    if (!text) return out;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return out;
    StoreStats read;
    auto list = j.find("achievements");
    if (list == j.end() || !list->is_array()) return out;
    for (const auto& k : *list) {
        if (!k.is_string()) return out;
        read.achievements.push_back(k.get<std::string>());
    }
    auto count = [&](const char* name, int& field) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return false;
        field = it->get<int>();
        return field >= 0;
    };
    if (!count("reports", read.reports) || !count("stores", read.stores)) return out;
    return read;
}

StorePlatform::StorePlatform(std::filesystem::path data_dir, StoreSettings settings)
    : data_dir_(std::move(data_dir)),
      settings_(std::move(settings)),
      stats_(load_store_stats(data_dir_ / STORE_STATS_FILE)) {}

StorePlatform::StorePlatform(std::filesystem::path data_dir)
    : StorePlatform(data_dir, load_store_settings(data_dir / STORE_SETTINGS_FILE)) {}

void StorePlatform::unlock_achievement(const std::string& key) {
    if (key.empty() || key.size() > MAX_KEY_LENGTH) return;
    ++stats_.reports;
    if (std::find(stats_.achievements.begin(), stats_.achievements.end(), key) == stats_.achievements.end())
        stats_.achievements.push_back(key);
    // Like the store's API: every achievement set is followed by storing the stats at once.
    store_stats();
}

void StorePlatform::store_stats() {
    ++stats_.stores;
    nlohmann::ordered_json j;
    j["achievements"] = stats_.achievements;
    j["reports"] = stats_.reports;
    j["stores"] = stats_.stores;
    write_atomically(data_dir_ / STORE_STATS_FILE,
                     j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

std::unique_ptr<Platform> make_platform(PlatformKind kind, const std::filesystem::path& data_dir) {
    switch (kind) {
        case PlatformKind::STORE:
            return std::make_unique<StorePlatform>(data_dir);
        case PlatformKind::IOS:
            return std::make_unique<IosPlatform>();
        case PlatformKind::NONE:
            break;
    }
    return std::make_unique<NullPlatform>();
}

PlatformKind build_platform_kind() {
#if defined(HEXSTEAD_PLATFORM_STORE)
    return PlatformKind::STORE;
#elif defined(HEXSTEAD_PLATFORM_IOS)
    return PlatformKind::IOS;
#else
    return PlatformKind::NONE;
#endif
}

}  // namespace hx
