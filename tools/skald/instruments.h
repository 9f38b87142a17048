#pragma once
// The instruments: each turns one note into a mono signal that starts at the note's onset and runs
// until the sound has died away (a plucked string rings past its written length, a bowed one stops
// with its release).
#include <map>
#include <string>
#include <vector>

#include "dsp.h"

namespace skald {

struct Note {
    double start = 0;  // seconds
    double dur = 0;    // seconds held
    double freq = 0;   // Hz
    double vel = 0.7;  // 0 to 1
};

// The kinds a score may name after `inst NAME KIND`.
enum class Kind { PLUCK, BOWED, FLUTE, VOICES, DRUM, BELL, HORN, NOISE, KNOCK };

struct Instrument {
    std::string name;
    Kind kind = Kind::PLUCK;
    std::map<std::string, double> params;
    double param(const std::string& key, double fallback) const {
        auto it = params.find(key);
        return it == params.end() ? fallback : it->second;
    }
};

// False for a kind no instrument has.
bool kind_from_name(const std::string& name, Kind& kind);

// The sound of one note; `noise` is this note's own seeded source.
std::vector<double> render_note(const Instrument& inst, const Note& note, Noise& noise);

}  // namespace skald
