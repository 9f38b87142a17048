#pragma once
// The repository's own files as the text tests read them: the source folder, a file's whole text and
// the language file of a locale.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace hx::test {

inline const std::filesystem::path source_dir = HEXSTEAD_SOURCE_DIR;

// Byte for byte; empty when the file cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// assets/i18n/<locale>.po
inline std::filesystem::path po_file(std::string_view locale) {
    return source_dir / "assets" / "i18n" / (std::string(locale) + ".po");
}

}  // namespace hx::test
