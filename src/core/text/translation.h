#pragma once
// The translation layer: every text a player reads is a key looked up in the current language when
// shown. One .po file per language (msgid = key, msgstr = text). A missing text falls back to English,
// then to the key itself. The pseudo-locale "keys" shows each key followed by its placeholders, so tests
// and layout checks can read back which text was chosen and what filled it.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/ordered_map.h"

namespace hx {

// Named values for the {name} placeholders of a text.
using TextArgs = OrderedMap<std::string, std::string>;

inline constexpr std::string_view LOCALE_ENGLISH = "en";
inline constexpr std::string_view LOCALE_KEYS = "keys";

// Replaces each {name} that args holds; any other brace text stays as it is. Filled values are not
// scanned again, so an icon or a player's name can never expand into another placeholder.
std::string format_text(std::string_view text, const TextArgs& args);
// The size format_text would give, without making it: a text from outside can ask for far more than
// it is itself.
std::size_t formatted_size(std::string_view text, const TextArgs& args);

// The names of the {name} placeholders of a text, in order of first appearance, each once.
std::vector<std::string> placeholders_of(std::string_view text);

struct PoEntry {
    std::string msgid;
    std::string msgstr;
};

struct PoParse {
    std::vector<PoEntry> entries;  // translated entries only: no header, no empty or fuzzy ones
    int errors = 0;                // malformed lines and duplicate ids, each skipped
    int first_error_line = 0;      // 1-based; 0 when none
};

// Reads .po text. Never fails as a whole: a malformed line drops the entry it belongs to.
PoParse parse_po(std::string_view text);

class Translation {
  public:
    // Where the i18n/ folder lives; the next locale loaded reads from there. Tables already read stay.
    void set_asset_dir(std::filesystem::path dir);
    const std::filesystem::path& asset_dir() const { return asset_dir_; }

    // Replaces the table of a locale with the entries of this .po text. Returns the parse errors.
    int load_po(std::string_view locale, std::string_view po_text);
    // Reads <asset dir>/i18n/<locale>.po; a missing or unreadable file gives an empty table.
    // Returns false when the file could not be read.
    bool load_file(std::string_view locale);
    // Forgets every table (they are read again on next use).
    void clear();

    // Sets the language of every later lookup. Accepts a key of Config::locales or "keys"; anything
    // else selects English and returns false.
    bool set_locale(std::string_view locale);
    const std::string& locale() const { return locale_; }

    // The text of a key in the current locale, with fallback to English, then to the key.
    std::string tr(std::string_view key);
    std::string tr(std::string_view key, const TextArgs& args) { return format_text(tr(key), args); }

    // Whether the locale's own table has a text for key (no fallback). Loads the table if needed.
    bool has(std::string_view locale, std::string_view key);
    // The keys of a locale's table, in file order.
    std::vector<std::string> keys_of(std::string_view locale);
    // A locale's own text for key, or nullptr.
    const std::string* find(std::string_view locale, std::string_view key);

  private:
    struct Table {
        std::vector<std::string> order;
        std::unordered_map<std::string, std::string> texts;
    };
    Table& table(std::string_view locale);
    std::string pseudo(std::string_view key);

    std::filesystem::path asset_dir_;
    std::unordered_map<std::string, Table> tables_;
    std::string locale_{LOCALE_ENGLISH};
};

// The process-wide translation. Its asset directory starts at find_asset_dir().
Translation& translation();

inline std::string tr(std::string_view key) {
    return translation().tr(key);
}
inline std::string tr(std::string_view key, const TextArgs& args) {
    return translation().tr(key, args);
}

// The packaged assets folder that holds i18n/en.po, searched as core/io/asset_dir.h says; empty when
// none does.
std::filesystem::path find_asset_dir();
// The same search for a folder holding `marker` (a file or folder inside it, such as "sfx").
std::filesystem::path find_asset_dir(std::string_view marker);

}  // namespace hx
