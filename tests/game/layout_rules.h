#pragma once
// The rules the layout sweep holds every screen to, on a laid-out tree of controls: each text fits
// its box and is not clipped, each control stays inside its panel (or the list it scrolls in) and
// inside the safe window, and no two sibling controls overlap. The map is not a layout and is left out.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/scene_tree.h"

namespace hx::game::test {

// The canvas less the platform's safe-area insets, on the canvas.
engine::Rect safe_window(const engine::SceneTree& tree);

// One line per fault, naming the control by its path of names and types.
std::vector<std::string> layout_faults(engine::Control* root, const engine::Rect& safe_window);

// msgid to msgstr of a .po file (a plural entry by its first form); the header is left out.
std::map<std::string, std::string> po_texts(const std::filesystem::path& file);
// How much longer a language's texts are than the reference's, over the keys both translate, in
// characters (code points).
double length_ratio(const std::map<std::string, std::string>& texts,
                    const std::map<std::string, std::string>& reference);

}  // namespace hx::game::test
