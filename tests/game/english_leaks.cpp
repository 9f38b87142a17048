/*
 * Finds English left in a text drawn under another language. po_forms turns a .po file into key
 * and texts, and the constructor boils the English and the own table down to whole English texts,
 * English words and own words. faults then looks a drawn text up in these, and they do not change
 * after construction. The whole-text match is exact, so table texts go through plain_text and
 * layouts through drawn_text, which must even out spaces alike.
 */
#include "english_leaks.h"

#include <fstream>
#include <sstream>

namespace hx::game::test {

namespace {

// The text between the first and the last quote of a .po line, its escapes undone.
std::string unquoted(const std::string& line) {
    const auto first = line.find('"'), last = line.rfind('"');
    // With a single quote both searches land on the same index, so such a line gives an empty
    // text, as a line with no quote does.
    if (first == std::string::npos || last <= first) return {};
    std::string out;
    for (std::size_t i = first + 1; i < last; ++i) {
        // Any escaped character but n and t stands for itself, which covers \" and \\.
        if (line[i] == '\\' && i + 1 < last) {
            const char c = line[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += line[i];
        }
    }
    return out;
}

bool ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Drops each {name} with its braces, so "{amount} winters" leaves " winters" and "amount" never
// counts as a word. An unclosed brace drops the rest of the text.
std::string without_placeholders(const std::string& text) {
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '{') ++depth;
        if (depth == 0) out += c;
        // Lowered only after the append test above, so the closing brace is dropped too.
        if (c == '}' && depth > 0) --depth;
    }
    return out;
}

// Words of Latin letters only, so a name in a CJK text is found even with no space around it.
void add_words(const std::string& text, std::set<std::string>& out) {
    std::string word;
    auto flush = [&] {
        // Bytes outside ASCII end a word as well: "ließ" gives "lie" and "für" gives nothing.
        // Tables and drawn texts are cut the same way, so the pieces still match.
        if (word.size() >= 3) out.insert(word);
        word.clear();
    };
    for (char c : text) {
        if (ascii_letter(c))
            word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else
            flush();
    }
    flush();
}

// A file's name ("saga.save") is the same in every language: its words are no English.
std::string without_file_names(const std::string& text) {
    std::string out, token;
    auto flush = [&] {
        // A token is a file if it has a slash, or a dot between another character and a letter.
        // "saga.save" goes, while "Weiter." and "...und" stay.
        bool file = token.find('/') != std::string::npos;
        for (std::size_t i = 0; i + 1 < token.size() && !file; ++i)
            file = token[i] == '.' && ascii_letter(token[i + 1]) && i > 0 && token[i - 1] != '.';
        if (!file) out += token;
        // The space is written for a dropped token too, so its neighbours do not run together into
        // one word.
        out += ' ';
        token.clear();
    };
    for (char c : text) {
        if (c == ' ')
            flush();
        else
            token += c;
    }
    flush();
    return out;
}

// A three-byte UTF-8 character from the CJK punctuation block on (U+3000 to U+FFEF): kana, Han and
// the full-width forms.
bool wide_at(const std::string& text, std::size_t i) {
    // A plain char may be signed, and then no byte would compare as 0xE3 or more.
    const auto b = static_cast<unsigned char>(text[i]);
    return i + 2 < text.size() && b >= 0xE3 && b <= 0xEF;
}

// Keeps whether the last character other than a space was a wide one. In "次まで 06:11" the 0 clears
// that before the colon is reached.
bool latin_mark_after_wide(const std::string& text) {
    bool after_wide = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) {
            after_wide = wide_at(text, i);
            // Steps over the whole character by its lead byte, so the bytes after it are not taken
            // for characters of their own.
            i += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            continue;
        }
        const char c = text[i++];
        if (c == ' ') continue;  // "上时 :" is as wrong as "上时:"
        if (after_wide && (c == ':' || c == ';' || c == '!' || c == '?')) return true;
        after_wide = false;
    }
    return false;
}

bool has_word(const std::string& text) {
    std::set<std::string> words;
    add_words(text, words);
    return !words.empty();
}

}  // namespace

std::map<std::string, std::vector<std::string>> po_forms(const std::filesystem::path& file) {
    std::map<std::string, std::vector<std::string>> out;
    std::ifstream in(file);
    std::string line, id;
    std::vector<std::string> forms;
    // Where a continuation line is appended: id, the newest form, or nowhere. It points into
    // forms, so it must be set again after each push_back, which may move the strings.
    std::string* current = nullptr;
    auto flush = [&] {
        // The header has an empty msgid and falls out here.
        if (!id.empty()) {
            std::vector<std::string> kept;
            // An untranslated form is empty and is left out. A key with no form left is absent
            // from the map, which the constructor reads as having no text of its own.
            for (auto& f : forms)
                if (!f.empty()) kept.push_back(f);
            if (!kept.empty()) out[id] = std::move(kept);
        }
        id.clear();
        forms.clear();
        current = nullptr;
    };
    while (std::getline(in, line)) {
        if (line.rfind("msgid ", 0) == 0) {
            flush();
            id = unquoted(line);
            current = &id;
        } else if (line.rfind("msgid_plural", 0) == 0) {
            // The plural's English id is not kept, and its continuation lines must not be added to
            // id.
            current = nullptr;
        } else if (line.rfind("msgstr", 0) == 0) {
            forms.push_back(unquoted(line));
            current = &forms.back();
        } else if (!line.empty() && line[0] == '"' && current != nullptr) {
            *current += unquoted(line);
        } else if (line.empty() || line[0] == '#') {
            current = nullptr;
        }
    }
    // No further msgid follows the last entry to store it.
    flush();
    return out;
}

std::string plain_text(const std::string& tagged) {
    std::string out;
    bool in_tag = false, space = false;
    for (std::size_t i = 0; i < tagged.size(); ++i) {
        const char c = tagged[i];
        // A picture's path is no text.
        if (tagged.compare(i, 4, "[img") == 0) {
            const auto end = tagged.find("[/img]", i);
            if (end == std::string::npos) break;
            // Lands on the last character of "[/img]", and the loop's own step moves past it.
            i = end + 5;
            continue;
        }
        if (c == '[') in_tag = true;
        if (in_tag) {
            if (c == ']') in_tag = false;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t') {
            // The space is only remembered and written before the next visible character, so none
            // leads or trails.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

std::string drawn_text(const engine::text::TextLayout& layout) {
    std::string out;
    // Starting from the first run's line keeps a space from being put before the first run.
    int line = layout.runs.empty() ? 0 : layout.runs.front().line;
    for (const auto& run : layout.runs) {
        if (run.line != line) out += ' ';
        line = run.line;
        out += run.text;
    }
    // No tags are left in a layout; this only evens out the spaces.
    std::string even;
    bool space = false;
    for (char c : out) {
        if (c == ' ') {
            space = !even.empty();
            continue;
        }
        if (space) even += ' ';
        space = false;
        even += c;
    }
    return even;
}

EnglishLeaks::EnglishLeaks(const std::map<std::string, std::vector<std::string>>& english,
                           const std::map<std::string, std::vector<std::string>>& language, bool full_width)
    : full_width_(full_width) {
    // Filled before the English table is read, since an English text that the language uses under
    // any key is no leak.
    std::set<std::string> own_texts;
    for (const auto& [key, forms] : language)
        for (const auto& f : forms) {
            own_texts.insert(plain_text(f));
            add_words(plain_text(without_placeholders(f)), own_words_);
        }
    for (const auto& [key, forms] : english) {
        for (const auto& f : forms) add_words(plain_text(without_placeholders(f)), english_words_);
        const auto theirs = language.find(key);
        for (const auto& f : forms) {
            const std::string text = plain_text(f);
            // A text with a placeholder is not drawn as it stands: "Year {number}" is found by its
            // word "year" instead.
            if (text.find('{') != std::string::npos || !has_word(text) || own_texts.count(text)) continue;
            // The language has its own text for the key: the English one must never show.
            if (theirs != language.end()) english_only_.emplace(text, key);
        }
    }
}

namespace {

// The language's texts, with its change log: a text of its own that no key holds.
std::map<std::string, std::vector<std::string>> own_texts(const std::filesystem::path& i18n_dir,
                                                          const std::string& language) {
    auto out = po_forms(i18n_dir / (language + ".po"));
    std::ifstream in(i18n_dir.parent_path() / ("changelog." + language + ".txt"));
    std::ostringstream log;
    log << in.rdbuf();
    // A log that is absent or empty adds no entry. Otherwise its words count as the language's
    // own.
    if (!log.str().empty()) out["(changelog)"] = {log.str()};
    return out;
}

}  // namespace

EnglishLeaks::EnglishLeaks(const std::filesystem::path& i18n_dir, const std::string& language)
    : EnglishLeaks(po_forms(i18n_dir / "en.po"), own_texts(i18n_dir, language),
                   language == "ja" || language == "zh" || language == "zh_HK") {}

std::vector<std::string> EnglishLeaks::faults(const std::string& drawn) const {
    std::vector<std::string> out;
    if (auto hit = english_only_.find(drawn); hit != english_only_.end()) {
        out.push_back("\"" + drawn + "\" is the English text of " + hit->second);
        // A whole text is reported once, not again for each of its words.
        return out;
    }
    if (full_width_ && latin_mark_after_wide(drawn))
        out.push_back("\"" + drawn + "\" has a Latin mark after a full-width character");
    std::set<std::string> words;
    add_words(without_file_names(drawn), words);
    // The set gives one fault for each different word, however often it is drawn. A word that
    // neither table has, such as "Sigrid", passes.
    for (const auto& w : words)
        if (english_words_.count(w) && !own_words_.count(w))
            out.push_back("\"" + drawn + "\" holds the English word \"" + w + "\"");
    return out;
}

}  // namespace hx::game::test
