#pragma once
// A text the rules hand to a view untranslated: its key and, for each placeholder, the key of the text
// that fills it (a building's or an action's name) or the text that stands there as it is (an icon, a
// number). The view translates it when it shows it, so the text follows the language on screen and
// nothing in the rules depends on the language.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/model/ordered_map.h"
#include "core/text/translation.h"

namespace hx {

struct KeyedText {
    std::string key;
    OrderedMap<std::string, std::string> keys;    // placeholder -> key of its text
    OrderedMap<std::string, std::string> values;  // placeholder -> text shown as it is
    friend bool operator==(const KeyedText&, const KeyedText&) = default;
};

// The text in the current language; an empty key reads as the empty text.
inline std::string tr(const KeyedText& text) {
    if (text.key.empty()) return {};
    TextArgs args;
    for (const auto& [name, value] : text.values) args.set(name, value);
    for (const auto& [name, key] : text.keys) args.set(name, tr(key));
    return tr(text.key, args);
}

// The texts one after the other in the current language, each translated on its own.
inline std::string tr(const std::vector<KeyedText>& texts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i > 0 ? separator : "") + tr(texts[i]);
    return out;
}

// A keyed text in an overlay's parameters: {"key", "keys", "values"}, the maps only when they hold
// something.
nlohmann::ordered_json to_json(const KeyedText& text);
// A parameter read back: an object as to_json writes it, or a bare string taken as a key. Anything
// else reads as the empty text.
KeyedText keyed_text_from(const nlohmann::ordered_json& json);

// A label parameter (a confirmation's) in the current language: a key or a keyed text as above, or a
// list of them, the labels of several actions asked at once, joined by " & ".
std::string tr_label(const nlohmann::ordered_json& label);

}  // namespace hx
