/*
 * Turns the build overlay's yield lines and hint key into translated text at the moment of
 * display. Each yield line picks its wording by kind, with the effect wording borrowed from
 * Stringify. The hint either translates its key directly or becomes a sentence listing what the
 * selected building still lacks.
 */
#include "core/text/build_texts.h"

#include "core/config/buildings.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"

namespace hx {

std::string yield_line_text(const YieldLine& line) {
    switch (line.kind) {
        case YieldLine::Kind::HEADING:
            return "[i]" + tr(line.key) + "[/i]";
        case YieldLine::Kind::BASE:
            return tr("T_UI_BUILDING_BASE_YIELD", {{"heart", std::string(Stringify::ICON_HEART)},
                                                   {"amount", Stringify::unsigned_number(line.value)}});
        case YieldLine::Kind::RULE:
            return Stringify::global(line.key, line.value);
        case YieldLine::Kind::MULTIPLIER: {
            // A multiplier reads "x 2", not "+2".
            std::string text = Stringify::global(line.key, line.value);
            // Only the first plus is swapped, wherever the language puts the amount; a text
            // without one passes unchanged.
            if (std::size_t plus = text.find('+'); plus != std::string::npos) text.replace(plus, 1, "x ");
            return text;
        }
    }
    return {};
}

std::vector<std::string> yield_lines_text(const std::vector<YieldLine>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const YieldLine& line : lines) out.push_back(yield_line_text(line));
    return out;
}

std::string build_hint_text(const BuildOverlay& overlay, const GameRecord* game) {
    const std::string& key = overlay.hint_key();
    if (key.empty()) return {};
    // This key's text has a placeholder that depends on the game state, so requirements() builds
    // the whole sentence instead of the plain tr() below.
    if (key == "T_UI_REQUIRES_X") {
        const BuildButton* selected = overlay.selected_button();
        const Config::BuildingRecord* b = selected ? Config::building_of(selected->key) : nullptr;
        if (b == nullptr || game == nullptr) return {};
        return Stringify::requirements(&b->requirements, *game, overlay.cube());
    }
    return tr(key);
}

}  // namespace hx
