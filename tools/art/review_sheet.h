#pragma once
#include <string>
#include <vector>

namespace hx::art {

// Composes the rendered pictures under `assets_dir` into review sheets in `out_dir`: for every region a
// small settlement map (summer and snow, zoom 0.5, 1 and 2) and a catalogue of every picture.
// Returns the number of pictures that were missing (0 when the art is complete).
int write_review_sheets(const std::string& assets_dir, const std::string& out_dir);

// One row per picture ("name", or "prefab@composition" for a building on a terrain), one column per
// region, summer and snow side by side: the quickest look at a single picture while drawing it.
bool write_strip(const std::string& assets_dir, const std::string& out_png,
                 const std::vector<std::string>& names);

}  // namespace hx::art
