#pragma once
// The build and raze overlays' texts, made from their model's keys and numbers when shown, in the
// language on screen.
#include <string>
#include <vector>

#include "core/screens/build_overlay.h"

namespace hx {

std::string yield_line_text(const YieldLine& line);
std::vector<std::string> yield_lines_text(const std::vector<YieldLine>& lines);

// Why the selection cannot be built, with the unmet requirements listed; "" when nothing stands in
// the way.
std::string build_hint_text(const BuildOverlay& overlay, const GameRecord* game);

}  // namespace hx
