#pragma once
// The translation layer: every text a player reads is a key looked up in the current language when
// shown. One .po file per language (msgid = key, msgstr = text). A missing text falls back to English,
// then to the key itself. The pseudo-locale "keys" shows each key followed by its placeholders, so tests
// and layout checks can read back which text was chosen and what filled it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/ordered_map.h"
#include "core/text/plural_forms.h"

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

// A text shown with something missing: which key, from which locale's table, the text before filling,
// and what was wrong with it.
struct TextFault {
    std::string key;
    std::string locale;
    std::string text;
    std::string fault;
};
using TextFaultHook = std::function<void(const TextFault&)>;

// The names of the {name} placeholders of a text, in order of first appearance, each once.
std::vector<std::string> placeholders_of(std::string_view text);

struct PoEntry {
    std::string msgid;
    std::string msgstr;                // a plural entry's first form
    std::vector<std::string> plurals;  // msgstr[0], msgstr[1], ... of a plural entry; empty otherwise
};

struct PoParse {
    std::vector<PoEntry> entries;  // translated entries only: no header, no empty or fuzzy ones
    int errors = 0;                // malformed lines and duplicate ids, each skipped
    int first_error_line = 0;      // 1-based; 0 when none
    std::string plural_forms;      // the header's Plural-Forms value, "" when it has none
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
    std::string tr(std::string_view key, const TextArgs& args = {});
    // The form of a text of counts that `count` takes under the language's plural rule, filled with args
    // (which name the count themselves, as {number} or {amount}). A key without plural forms reads as tr.
    std::string tr_n(std::string_view key, std::int64_t count, const TextArgs& args = {});

    // The text tr (or, given a count, tr_n) would fill, before filling; reports nothing.
    std::string template_of(std::string_view key, std::optional<std::int64_t> count = std::nullopt);

    // Called whenever a text is shown with a placeholder left unfilled, or a text of counts is shown
    // without its count. Tests install one that fails; the game leaves it empty.
    void set_fault_hook(TextFaultHook hook);
    const TextFaultHook& fault_hook() const { return fault_hook_; }

    // A language's plural rule (its file's Plural-Forms; English's when the file has none).
    const PluralRule& plural_rule(std::string_view locale);
    // A locale's own forms of a plural entry, or nullptr when the key has none (or is singular there).
    const std::vector<std::string>* find_forms(std::string_view locale, std::string_view key);

    // Whether the locale's own table has a text for key (no fallback). Loads the table if needed.
    bool has(std::string_view locale, std::string_view key);
    // The keys of a locale's table, in file order.
    std::vector<std::string> keys_of(std::string_view locale);
    // A locale's own text for key, or nullptr.
    const std::string* find(std::string_view locale, std::string_view key);

  private:
    struct Text {
        std::vector<std::string> forms;  // one for a singular text
        bool plural = false;
    };
    struct Table {
        std::vector<std::string> order;
        std::unordered_map<std::string, Text> texts;
        PluralRule rule;
    };
    struct Chosen {
        const std::string* text;
        std::string_view locale;  // where the text came from (the current locale or English)
        bool plural;
    };
    Table& table(std::string_view locale);
    const Text* entry(std::string_view locale, std::string_view key);
    std::optional<Chosen> choose(std::string_view key, const std::uint64_t* count);
    std::string fill(std::string_view key, const std::string& text, std::string_view from,
                     const TextArgs& args, bool count_missing);
    std::string pseudo(std::string_view key);

    TextFaultHook fault_hook_;

    std::filesystem::path asset_dir_;
    std::unordered_map<std::string, Table> tables_;
    std::string locale_{LOCALE_ENGLISH};
};

// The process-wide translation. Its asset directory starts at find_asset_dir().
Translation& translation();

inline std::string tr(std::string_view key, const TextArgs& args = {}) {
    return translation().tr(key, args);
}
inline std::string tr_n(std::string_view key, std::int64_t count, const TextArgs& args = {}) {
    return translation().tr_n(key, count, args);
}

// The packaged assets folder that holds i18n/en.po, searched as core/io/asset_dir.h says; empty when
// none does.
std::filesystem::path find_asset_dir();
// The same search for a folder holding `marker` (a file or folder inside it, such as "sfx").
std::filesystem::path find_asset_dir(std::string_view marker);

}  // namespace hx
