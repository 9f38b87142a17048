#pragma once
// A score: instruments, beds, patterns of notes, sections that place patterns in bars, and the form
// that strings the sections together. One file per rendered sound; see assets/audio/README.md.
#include <map>
#include <string>
#include <vector>

#include "beds.h"
#include "instruments.h"

namespace skald {

struct Event {
    bool rest = false;
    std::vector<double> midi;  // a chord has several
    double beats = 1;
    double vel = 0.7;
};

struct Pattern {
    std::string inst;
    std::vector<Event> events;
    double beats() const;
};

// A pattern placed at a time (bars inside a section, beats at the top level), repeated and moved.
struct Placement {
    std::string pattern;
    double at = 0;
    int times = 1;
    int transpose = 0;
    double vel = 1;
};

struct Section {
    double bars = 0;
    std::vector<Placement> plays;
};

struct Bed {
    std::string name, kind;
    std::map<std::string, double> params;
    std::vector<std::pair<double, double>> levels;  // (bar over the whole form, dB)
    double verb = 0.2;
};

struct Score {
    double tempo = 60;  // beats per minute
    double meter = 4;   // beats per bar
    std::uint64_t seed = 1;
    bool music = true;  // else an effect
    bool loop = false;
    double level = -16;   // music: integrated LUFS; effect: loudest 400 ms
    double ceiling = -2;  // dBTP before encoding
    double seconds = 0;   // fixed length (effects); 0 takes the form's
    double tail = 8;      // seconds rendered past the end, folded into the start when looping
    double humanize = 0;  // milliseconds of onset jitter
    double room_size = 1, room_decay = 2.2, room_damp = 5000, room_wet = 0.25;
    std::map<std::string, Instrument> insts;
    std::vector<std::string> inst_order;
    std::vector<Bed> beds;
    std::map<std::string, Pattern> patterns;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
    std::vector<Placement> top_plays;  // effects: placed in beats from 0

    double seconds_per_beat() const { return 60.0 / tempo; }
    // Seconds of the whole piece (the loop length of a looping one).
    double length() const;
};

// Parses `text`; on failure returns false with "line N: why" in `error`.
bool parse_score(const std::string& text, Score& score, std::string& error);

// The placements whose notes are still held when their section ends ("section: pattern"): a part
// that runs into the next section, or past a loop's end onto its start, is a slip of the pen.
std::vector<std::string> overruns(const Score& score);

}  // namespace skald
