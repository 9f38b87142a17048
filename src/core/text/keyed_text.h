#pragma once
// A text the rules hand to a view untranslated: its key and, for each placeholder, the key of the text
// that fills it (a building's or an action's name). The view translates it when it shows it, so the text
// follows the language on screen and nothing in the rules depends on the language.
#include <string>

#include "core/model/ordered_map.h"
#include "core/text/translation.h"

namespace hx {

struct KeyedText {
    std::string key;
    OrderedMap<std::string, std::string> keys;  // placeholder -> key of its text
    friend bool operator==(const KeyedText&, const KeyedText&) = default;
};

// The text in the current language; an empty key reads as the empty text.
inline std::string tr(const KeyedText& text) {
    if (text.key.empty()) return {};
    TextArgs args;
    for (const auto& [name, key] : text.keys) args.set(name, tr(key));
    return tr(text.key, args);
}

}  // namespace hx
