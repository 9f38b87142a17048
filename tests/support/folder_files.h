#pragma once
// Every file below a folder, by its path there, with its bytes: what a test compares to tell that
// nothing on disk changed.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace hx::testing {

inline std::map<std::string, std::string> files_of(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        out[std::filesystem::relative(e.path(), dir).string()] = bytes.str();
    }
    return out;
}

}  // namespace hx::testing
