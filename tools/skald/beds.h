#pragma once
// Ambient beds that run under a whole track: wind, water, sea and storm. Each is generated as stereo
// (independent noise left and right) for a given number of samples.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace skald {

struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(std::size_t n = 0) : l(n, 0.0), r(n, 0.0) {}
    std::size_t size() const { return l.size(); }
};

// False for a bed kind that does not exist. `params` come from the score's `bed` line.
bool bed_kind_exists(const std::string& kind);
Stereo render_bed(const std::string& kind, const std::map<std::string, double>& params, std::size_t n,
                  std::uint64_t seed);

}  // namespace skald
