/*
 * Converts keyed texts to and from JSON and translates label parameters. Reading is lenient: a
 * part of the wrong type is skipped and its field stays empty, so a malformed parameter shows less
 * text instead of raising an error.
 */
#include "core/text/keyed_text.h"

namespace hx {

namespace {

nlohmann::ordered_json map_json(const OrderedMap<std::string, std::string>& map) {
    // An explicit object, since a default json value is null and an empty map would be written as
    // null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, text] : map) out[name] = text;
    return out;
}

// Takes over only the entries whose value is a string; a missing field, or one that is not an
// object, leaves the map as it was.
void read_map(const nlohmann::ordered_json& json, const char* field,
              OrderedMap<std::string, std::string>& map) {
    auto it = json.find(field);
    if (it == json.end() || !it->is_object()) return;
    for (auto entry = it->begin(); entry != it->end(); ++entry)
        if (entry.value().is_string()) map.set(entry.key(), entry.value().get<std::string>());
}

}  // namespace

nlohmann::ordered_json to_json(const KeyedText& text) {
    nlohmann::ordered_json out{{"key", text.key}};
    if (!text.keys.empty()) out["keys"] = map_json(text.keys);
    if (!text.values.empty()) out["values"] = map_json(text.values);
    return out;
}

KeyedText keyed_text_from(const nlohmann::ordered_json& json) {
    KeyedText text;
    if (json.is_string()) {
        text.key = json.get<std::string>();
    } else if (json.is_object()) {
        if (auto key = json.find("key"); key != json.end() && key->is_string())
            text.key = key->get<std::string>();
        read_map(json, "keys", text.keys);
        read_map(json, "values", text.values);
    }
    return text;
}

std::string tr_label(const nlohmann::ordered_json& label) {
    if (!label.is_array()) return tr(keyed_text_from(label));
    std::vector<KeyedText> labels;
    for (const auto& one : label) labels.push_back(keyed_text_from(one));
    return tr(labels, " & ");
}

}  // namespace hx
