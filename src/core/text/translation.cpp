/*
 * Reads translated texts from gettext .po files, picks the text for a key in the current locale
 * and fills its {name} placeholders. parse_po turns a file into entries, load_po stores them as
 * one table per locale, and table() loads a locale's file the first time it is asked for. tr and
 * tr_n go through choose, which falls back to English key by key, and then through fill, which
 * reports faults to the hook and calls format_text. Because tables are kept once loaded, set the
 * asset directory before the first lookup.
 */
#include "core/text/translation.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/config/constants.h"
#include "core/io/asset_dir.h"

namespace hx {

namespace {

// Plain ASCII ranges keep the result independent of the C locale, and bytes of multi-byte UTF-8
// characters never count as part of a name.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Calls fn(start, end, name) for each well-formed {name} of text; start..end spans the braces.
template <class Fn>
void each_placeholder(std::string_view text, Fn&& fn) {
    std::size_t i = 0;
    while ((i = text.find('{', i)) != std::string_view::npos) {
        std::size_t j = i + 1;
        while (j < text.size() && is_name_char(text[j])) ++j;
        // The last test rejects "{}", which has no name.
        if (j < text.size() && text[j] == '}' && j > i + 1) {
            fn(i, j + 1, text.substr(i + 1, j - i - 1));
            i = j + 1;
        } else {
            // Moves on by one character only, so in "{{amount}" the second brace is still tried
            // and matches.
            ++i;
        }
    }
}

// Drops a carriage return at the end only, which lets files with CRLF line ends parse like the
// others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The -1 for other characters is what ends the digit loop in unquote.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A C-quoted string with nothing after it but blanks; nullopt when it is not one.
std::optional<std::string> unquote(std::string_view s) {
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string out;
    std::size_t i = 1;
    for (;;) {
        if (i >= s.size()) return std::nullopt;  // no closing quote
        char c = s[i++];
        if (c == '"') break;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size()) return std::nullopt;
        char e = s[i++];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '"':
            case '\\':
            case '\'':
            case '?':
                out += e;
                break;
            // Takes at most two digits, so the value fits a byte: \x41B gives "A" followed by "B".
            case 'x': {
                int v = 0, n = 0;
                while (i < s.size() && hex_digit(s[i]) >= 0 && n < 2) v = v * 16 + hex_digit(s[i++]), ++n;
                if (n == 0) return std::nullopt;
                out += static_cast<char>(v);
                break;
            }
            default:
                // Takes up to three octal digits: \101 is 1*64 + 0*8 + 1 = 65, "A". Three digits
                // can reach 511, so the mask keeps the low byte.
                if (e >= '0' && e <= '7') {
                    int v = e - '0', n = 1;
                    while (i < s.size() && s[i] >= '0' && s[i] <= '7' && n < 3)
                        v = v * 8 + (s[i++] - '0'), ++n;
                    out += static_cast<char>(v & 0xff);
                } else {
                    return std::nullopt;
                }
        }
    }
    if (!trim(s.substr(i)).empty()) return std::nullopt;
    return out;
}

// The entry being gathered line by line; finish() judges it and starts a fresh one. Once bad is
// set the whole entry is dropped, however well the rest of it reads. field points into this
// entry's own strings, so it must not outlive a reset or a growth of forms.
struct PendingEntry {
    bool has_ctxt = false, has_id = false, has_str = false, fuzzy = false, bad = false;
    bool has_plural = false;  // msgid_plural seen: only msgstr[n] may follow
    std::string msgid, msgstr;
    std::vector<std::string> forms;  // msgstr[0], msgstr[1], ... of a plural entry
    std::string* field = nullptr;    // where continuation lines go
    std::string ignored;             // msgctxt, msgid_plural

    // fuzzy is left out on purpose: a "#, fuzzy" line comes before its msgid, and further comment
    // lines must not make parse_po finish the entry and lose the flag.
    bool started() const { return has_ctxt || has_id || has_str || bad; }
};

// The value of the header's "Plural-Forms:" line, or "".
std::string plural_forms_of(std::string_view header) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t nl = header.find('\n', at);
        if (nl == std::string_view::npos) nl = header.size();
        std::string_view line = trim(header.substr(at, nl - at));
        constexpr std::string_view name = "Plural-Forms:";
        // The first matching line wins, and the match is case-sensitive.
        if (line.substr(0, name.size()) == name) return std::string(trim(line.substr(name.size())));
        at = nl + 1;
    }
    return {};
}

// The word must be followed by a blank, a quote or the end of the line, so "msgid" does not match
// "msgid_plural". rest is set only on success.
bool starts_with_word(std::string_view line, std::string_view word, std::string_view& rest) {
    if (line.substr(0, word.size()) != word) return false;
    std::string_view after = line.substr(word.size());
    if (!after.empty() && after.front() != ' ' && after.front() != '\t' && after.front() != '"') return false;
    rest = trim(after);
    return true;
}

}  // namespace

// Copies the stretches between placeholders and puts the values in their place. A name without a
// value keeps its braces. Inserted values are not scanned again, so "{heart}" inside a value stays
// as it is.
std::string format_text(std::string_view text, const TextArgs& args) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    each_placeholder(text, [&](std::size_t start, std::size_t end, std::string_view name) {
        const std::string* value = args.find(std::string(name));
        if (!value) return;
        out.append(text.substr(copied, start - copied));
        out += *value;
        copied = end;
    });
    out.append(text.substr(copied));
    return out;
}

// Has to follow the same rules as format_text, whose result length it gives without building the
// string. "{amount} moons" with amount "12" is 14 - 8 + 2 = 8.
std::size_t formatted_size(std::string_view text, const TextArgs& args) {
    std::size_t size = text.size();
    each_placeholder(text, [&](std::size_t start, std::size_t end, std::string_view name) {
        if (const std::string* value = args.find(std::string(name)))
            size = size - (end - start) + value->size();
    });
    return size;
}

// Gives names in order of first appearance, each once.
std::vector<std::string> placeholders_of(std::string_view text) {
    std::vector<std::string> names;
    each_placeholder(text, [&](std::size_t, std::size_t, std::string_view name) {
        for (const auto& n : names)
            if (n == name) return;
        names.emplace_back(name);
    });
    return names;
}

// Goes through the text line by line, gathering one entry at a time. A broken line costs its own
// entry only: the error is counted, the entry is dropped and reading goes on with the next.
PoParse parse_po(std::string_view text) {
    PoParse result;
    // A UTF-8 byte order mark would otherwise make the first line unreadable.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    PendingEntry e;
    std::unordered_map<std::string, bool> seen;
    int line_no = 0;
    auto error = [&] {
        ++result.errors;
        if (result.first_error_line == 0) result.first_error_line = line_no;
    };
    auto malformed = [&] {
        error();
        e.bad = true;
    };
    // Ends the current entry: the header gives its plural rule, a usable entry is stored, and
    // fuzzy, context-bound or bad ones are dropped. Calling it with nothing gathered does nothing,
    // so blank lines may repeat.
    auto finish = [&] {
        if (!e.bad && e.has_id && e.has_str && e.msgid.empty() && !e.has_ctxt && !e.has_plural) {
            result.plural_forms = plural_forms_of(e.msgstr);
        } else if (!e.bad && e.has_id && e.has_str && !e.msgid.empty() && !e.fuzzy && !e.has_ctxt) {
            bool translated = e.has_plural ? !e.forms.empty() : !e.msgstr.empty();
            // One empty form makes the whole plural entry untranslated, so a kept entry has no
            // empty form.
            for (const auto& f : e.forms) translated = translated && !f.empty();
            if (!translated) {
                // untranslated: the English text shows instead
            } else if (seen.emplace(e.msgid, true).second) {
                // Must come before forms is moved away on the next line.
                if (e.has_plural) e.msgstr = e.forms.front();
                result.entries.push_back({std::move(e.msgid), std::move(e.msgstr), std::move(e.forms)});
            } else {
                error();  // the first text of a key wins
            }
        }
        // Also clears the fuzzy flag and field, so neither leaks into the next entry.
        e = PendingEntry{};
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        ++line_no;

        std::string_view rest;
        if (line.empty()) {
            finish();
        } else if (line.front() == '#') {
            // A comment after a started entry belongs to the next one, so the current one ends
            // here even without a blank line between.
            if (e.started()) finish();
            if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) e.fuzzy = true;
        } else if (line.front() == '"') {
            auto s = unquote(line);
            if (!s || !e.field) {
                error();
                e.bad = true;
                // With field cleared, further continuation lines of this entry count as errors
                // too, rather than being joined to the wrong string.
                e.field = nullptr;
            } else {
                *e.field += *s;
            }
        } else {
            // Stays null for an unknown keyword, which then ends in the error branch below.
            std::string* target = nullptr;
            if (starts_with_word(line, "msgctxt", rest)) {
                if (e.started()) finish();
                e.has_ctxt = true;
                target = &e.ignored;
            } else if (starts_with_word(line, "msgid_plural", rest)) {
                if (!e.has_id || e.has_str || e.has_plural) malformed();
                e.has_plural = true;
                target = &e.ignored;
            } else if (starts_with_word(line, "msgid", rest)) {
                // After a lone msgctxt this msgid belongs to the same entry; after an earlier
                // msgid, msgstr or a bad line it opens a new one.
                if (e.has_id || e.has_str || e.bad) finish();
                e.has_id = true;
                target = &e.msgid;
            } else if (line.substr(0, 7) == "msgstr[") {
                // Forms come in order from 0, and only after a msgid_plural.
                std::size_t close = line.find(']');
                std::string_view index =
                    close == std::string_view::npos ? std::string_view() : line.substr(7, close - 7);
                // With one form read, only "1" passes; "2", "01" and an empty index do not.
                bool in_order = index == std::to_string(e.forms.size());
                if (close != std::string_view::npos) rest = trim(line.substr(close + 1));
                if (!e.has_plural || !in_order || e.forms.size() >= 6) malformed();
                e.has_str = true;
                // Growing the vector can move the earlier strings and leave field dangling. Both
                // branches below set field again before a continuation line can use it.
                e.forms.emplace_back();
                target = close == std::string_view::npos ? nullptr : &e.forms.back();
            } else if (starts_with_word(line, "msgstr", rest)) {
                if (e.has_plural || e.has_str) malformed();
                e.has_str = true;
                target = &e.msgstr;
            }
            auto s = target ? unquote(rest) : std::nullopt;
            if (!s) {
                error();
                e.bad = true;
                e.field = nullptr;
            } else {
                *target = std::move(*s);
                e.field = target;
            }
        }
        if (nl == text.size()) break;
    }
    // The last entry may have no blank line after it.
    finish();
    return result;
}

// Tables already loaded stay as they are; call clear() to have them read from the new directory.
void Translation::set_asset_dir(std::filesystem::path dir) {
    asset_dir_ = std::move(dir);
}

// Replaces the locale's whole table, even when there were errors, and returns their number.
// Pointers that find or find_forms gave for this locale are invalid afterwards.
int Translation::load_po(std::string_view locale, std::string_view po_text) {
    PoParse parsed = parse_po(po_text);
    Table t;
    if (!parsed.plural_forms.empty()) {
        if (auto rule = PluralRule::parse(parsed.plural_forms))
            t.rule = *rule;
        else
            ++parsed.errors;  // a broken rule: counts pick forms as English does
    }
    for (auto& entry : parsed.entries) {
        // Copies the key before it is moved into texts below; order is what keeps the file's
        // sequence for keys_of.
        t.order.push_back(entry.msgid);
        Text text;
        text.plural = !entry.plurals.empty();
        // Each stored text has at least one form, which find and choose rely on when they take
        // front() or size() - 1.
        text.forms =
            text.plural ? std::move(entry.plurals) : std::vector<std::string>{std::move(entry.msgstr)};
        t.texts.emplace(std::move(entry.msgid), std::move(text));
    }
    tables_[std::string(locale)] = std::move(t);
    return parsed.errors;
}

bool Translation::load_file(std::string_view locale) {
    std::string text;
    bool ok = false;
    if (!asset_dir_.empty()) {
        std::ifstream in(asset_dir_ / "i18n" / (std::string(locale) + ".po"), std::ios::binary);
        if (in) {
            std::ostringstream buf;
            buf << in.rdbuf();
            text = buf.str();
            ok = !in.bad();
        }
    }
    // A missing or unreadable file still stores an empty table. table() depends on that, and the
    // file is not tried again at each lookup.
    load_po(locale, ok ? std::string_view(text) : std::string_view());
    return ok;
}

// The next lookup of a locale reads its file again. Pointers handed out earlier are invalid.
void Translation::clear() {
    tables_.clear();
}

// An unknown locale switches to English and returns false. Nothing is loaded here; that waits for
// the first lookup.
bool Translation::set_locale(std::string_view locale) {
    bool known = locale == LOCALE_KEYS;
    for (const auto& l : Config::locales)
        if (!l.key.empty() && l.key == locale) known = true;
    locale_ = known ? std::string(locale) : std::string(LOCALE_ENGLISH);
    return known;
}

// load_file stores a table under this name whether or not it succeeds, so the second find cannot
// miss.
Translation::Table& Translation::table(std::string_view locale) {
    auto it = tables_.find(std::string(locale));
    if (it == tables_.end()) {
        load_file(locale);
        it = tables_.find(std::string(locale));
    }
    return it->second;
}

// LOCALE_KEYS is turned away before table(), which would otherwise try to load a file for it.
const Translation::Text* Translation::entry(std::string_view locale, std::string_view key) {
    if (locale == LOCALE_KEYS) return nullptr;
    Table& t = table(locale);
    auto it = t.texts.find(std::string(key));
    return it == t.texts.end() ? nullptr : &it->second;
}

const std::string* Translation::find(std::string_view locale, std::string_view key) {
    const Text* e = entry(locale, key);
    return e ? &e->forms.front() : nullptr;
}

// Null means either no such key or a text without plural forms.
const std::vector<std::string>* Translation::find_forms(std::string_view locale, std::string_view key) {
    const Text* e = entry(locale, key);
    return e && e->plural ? &e->forms : nullptr;
}

const PluralRule& Translation::plural_rule(std::string_view locale) {
    static const PluralRule english;
    return locale == LOCALE_KEYS ? english : table(locale).rule;
}

// Looks in the given locale only, without the fallback to English that tr uses.
bool Translation::has(std::string_view locale, std::string_view key) {
    return find(locale, key) != nullptr;
}

std::vector<std::string> Translation::keys_of(std::string_view locale) {
    if (locale == LOCALE_KEYS) return {};
    return table(locale).order;
}

// Shows the key followed by the placeholders of its English text, so filled values stay visible:
// with {number} in the English text, T_UI_PRICE reads "T_UI_PRICE {number}" before filling.
std::string Translation::pseudo(std::string_view key) {
    std::string out(key);
    if (const std::string* en = find(LOCALE_ENGLISH, key))
        for (const auto& name : placeholders_of(*en)) out += " {" + name + "}";
    return out;
}

void Translation::set_fault_hook(TextFaultHook hook) {
    fault_hook_ = std::move(hook);
}

// from records which locale supplied the text, because the plural rule has to match it: an English
// fallback needs the English rule even when another language is on display. It can be a view of
// locale_, so use the result before the locale changes.
std::optional<Translation::Chosen> Translation::choose(std::string_view key, const std::uint64_t* count) {
    std::string_view from = locale_;
    const Text* text = entry(locale_, key);
    if (!text) {
        from = LOCALE_ENGLISH;
        text = entry(LOCALE_ENGLISH, key);
    }
    if (!text) return std::nullopt;
    std::size_t form = 0;
    // The clamp covers a rule that names more forms than the text has: form 2 of a text with two
    // forms becomes form 1. Without a count the first form is used.
    if (count && text->plural)
        form = std::min<std::size_t>(static_cast<std::size_t>(plural_rule(from).form(*count)),
                                     text->forms.size() - 1);
    return Chosen{&text->forms[form], from, text->plural};
}

// Gathers all faults of one text into a single hook call, and skips the check when no hook is set.
// The text is filled the same way in both cases.
std::string Translation::fill(std::string_view key, const std::string& text, std::string_view from,
                              const TextArgs& args, bool count_missing) {
    if (fault_hook_) {
        std::string fault;
        if (count_missing) fault = "a text of counts shown without a count;";
        for (const auto& name : placeholders_of(text))
            if (!args.find(name)) fault += " {" + name + "} left unfilled;";
        if (!fault.empty()) fault_hook_({std::string(key), std::string(from), text, fault});
    }
    return format_text(text, args);
}

namespace {
// Subtracting as unsigned avoids the overflow that negating the lowest int64 value would cause;
// that value gives 2^63.
std::uint64_t magnitude(std::int64_t count) {
    // A rule reads counts as whole numbers: -3 takes the form of 3.
    return count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
}
}  // namespace

// Returns the text with its placeholders still in it, so the fault hook is not called. An unknown
// key comes back unchanged.
std::string Translation::template_of(std::string_view key, std::optional<std::int64_t> count) {
    if (locale_ == LOCALE_KEYS) return pseudo(key);
    const std::uint64_t n = count ? magnitude(*count) : 0;
    auto chosen = choose(key, count ? &n : nullptr);
    return chosen ? *chosen->text : std::string(key);
}

// A text with plural forms that is reached here shows its first form and is reported to the hook
// as lacking a count.
std::string Translation::tr(std::string_view key, const TextArgs& args) {
    if (locale_ == LOCALE_KEYS) return fill(key, pseudo(key), LOCALE_KEYS, args, false);
    auto chosen = choose(key, nullptr);
    if (!chosen) return format_text(key, args);  // not a key: a text of its own, filled as given
    return fill(key, *chosen->text, chosen->locale, args, chosen->plural);
}

// count only picks the form and is not added to args, so the caller must also pass the number
// under the key's count placeholder.
std::string Translation::tr_n(std::string_view key, std::int64_t count, const TextArgs& args) {
    if (locale_ == LOCALE_KEYS) return fill(key, pseudo(key), LOCALE_KEYS, args, false);
    // A rule reads counts as whole numbers: -3 takes the form of 3.
    const std::uint64_t n =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    auto chosen = choose(key, &n);
    if (!chosen) return format_text(key, args);
    return fill(key, *chosen->text, chosen->locale, args, false);
}

// One shared instance, built at the first call with its asset directory already set, so lookups
// through it can load files at once.
Translation& translation() {
    static Translation instance = [] {
        Translation t;
        t.set_asset_dir(find_asset_dir());
        return t;
    }();
    return instance;
}

std::filesystem::path find_asset_dir() {
    return find_asset_dir("i18n/en.po");
}

std::filesystem::path find_asset_dir(std::string_view marker) {
    return find_asset_dir_in(asset_search(), marker);
}

}  // namespace hx
