/*
 * Reads a score line by line into a Score and answers questions about its timing. parse_score
 * splits a line into words, picks a branch by the first word and leaves note lists, key=value
 * lists and placements to helpers that report failure through `why`. Names must be defined before
 * they are used: an instrument before its patterns, a pattern before it is played, a section
 * before the form names it. Score::length and overruns look names up with at(), which throws on an
 * unknown one, and so rely on those checks.
 */
#include "score.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace skald {

namespace {

// Extraction with >> yields no empty words, which is why the code below may look at w[0] without
// testing the length.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    // A comment starts with a word beginning with '#'; a sharp sits inside a note ("c#4").
    for (std::string w; in >> w;) {
        if (w[0] == '#') break;
        out.push_back(w);
    }
    return out;
}

// The whole string must be a number: "3x" fails. For a non-empty string `v` is written even then,
// so a caller must not go on using it after false.
bool number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// "c4" is middle C (MIDI 60); sharps with '#', flats with 'b'.
bool pitch(const std::string& s, double& midi) {
    if (s.size() < 2) return false;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    char c = static_cast<char>(std::tolower(s[0]));
    if (c < 'a' || c > 'g') return false;
    int m = base[c - 'a'];
    std::size_t i = 1;
    // A 'b' is a flat only if something follows it: "bb3" is 11 - 1 + 12 * 4 = 58, while "b3" has
    // its octave right after the letter and gives 59.
    if (s[i] == '#')
        m += 1, ++i;
    else if (s[i] == 'b' && i + 1 < s.size())
        m -= 1, ++i;
    double oct = 0;
    // The range is tested before the cast to int, so the cast only sees small values; a fractional
    // octave is refused.
    if (!number(s.substr(i), oct) || oct < 0 || oct > 8 || oct != static_cast<int>(oct)) return false;
    midi = m + 12 * (oct + 1);
    return true;
}

const std::map<std::string, double>& dynamics() {
    static const std::map<std::string, double> d{{"pp", 0.25}, {"p", 0.4},  {"mp", 0.55},
                                                 {"mf", 0.7},  {"f", 0.85}, {"ff", 1.0}};
    return d;
}

// Appends to `pat`, so a pattern can be spread over several lines. A length stays in force until
// the next one, also across lines: in "c4:0.5 d4" both notes last half a beat.
bool parse_events(const std::vector<std::string>& ws, std::size_t from, Pattern& pat, std::string& why) {
    double beats = pat.events.empty() ? 1 : pat.events.back().beats;
    double vel = pat.events.empty() ? 0.7 : pat.events.back().vel;
    double accent = 0;
    for (std::size_t i = from; i < ws.size(); ++i) {
        const std::string& w = ws[i];
        if (w == "|") continue;
        // "f" alone can only be the dynamic, since a note needs an octave, as in "f4".
        if (dynamics().contains(w)) {
            vel = dynamics().at(w);
            continue;
        }
        if (w == ">") {
            accent = 0.15;
            continue;
        }
        // No note begins with 'v', so a malformed velocity falls through and is reported as not a
        // note.
        if (w[0] == 'v' && w.size() > 1 && number(w.substr(1), vel)) continue;
        Event e;
        std::string body = w;
        if (auto colon = w.find(':'); colon != std::string::npos) {
            if (!number(w.substr(colon + 1), beats) || beats <= 0) {
                why = "bad length in '" + w + "'";
                return false;
            }
            body = w.substr(0, colon);
        }
        e.beats = beats;
        // The accent is added to this event only and `vel` is left alone: after "mf >" the next
        // event gets 0.85 and the one after it 0.7 again. At "ff" the cap leaves 1.0. A rest uses
        // the accent up too.
        e.vel = std::min(1.0, vel + accent);
        accent = 0;
        if (body == "_") {
            e.rest = true;
        } else {
            std::stringstream parts(body);
            // A chord's notes are joined by '+': "c4+e4+g4" becomes 60, 64, 67 in one event.
            for (std::string p; std::getline(parts, p, '+');) {
                double m = 0;
                if (!pitch(p, m)) {
                    why = "not a note: '" + w + "'";
                    return false;
                }
                e.midi.push_back(m);
            }
        }
        pat.events.push_back(e);
    }
    return true;
}

// Failure shows only as a non-empty `why`; the map returned then is partial, so callers test `why`
// first. When a key is repeated, the last value wins.
std::map<std::string, double> params_of(const std::vector<std::string>& ws, std::size_t from,
                                        std::string& why,
                                        std::vector<std::pair<double, double>>* levels = nullptr) {
    std::map<std::string, double> out;
    for (std::size_t i = from; i < ws.size(); ++i) {
        const std::string& w = ws[i];
        // Level points are recognised only if the caller passes `levels`: "@4:-18" becomes the
        // pair (4, -18). Otherwise a word must have the form key=value.
        auto eq = w.find(levels != nullptr && w[0] == '@' ? ':' : '=');
        double v = 0;
        if (eq == std::string::npos || !number(w.substr(eq + 1), v)) {
            why = "expected key=value, got '" + w + "'";
            return out;
        }
        if (levels != nullptr && w[0] == '@') {
            double at = 0;
            if (!number(w.substr(1, eq - 1), at)) why = "bad level point '" + w + "'";
            levels->push_back({at, v});
        } else {
            out[w.substr(0, eq)] = v;
        }
    }
    return out;
}

// Reads ws[1] unchecked, so the caller must make sure it is there. The other words may come in any
// order: "@8 x2 -12 v0.5" means at 8, twice, an octave down, at half velocity. Fractions of a
// repeat count or a transposition are cut off.
bool placement(const std::vector<std::string>& ws, Placement& p, std::string& why) {
    p.pattern = ws[1];
    for (std::size_t i = 2; i < ws.size(); ++i) {
        const std::string& w = ws[i];
        double v = 0;
        if (w[0] == '@' && number(w.substr(1), v))
            p.at = v;
        else if (w[0] == 'x' && number(w.substr(1), v) && v >= 1)
            p.times = static_cast<int>(v);
        else if ((w[0] == '+' || w[0] == '-') && number(w, v))
            p.transpose = static_cast<int>(v);
        else if (w[0] == 'v' && number(w.substr(1), v))
            p.vel = v;
        else {
            why = "unknown placement word '" + w + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

// One pass through the pattern, rests included; a chord counts once, being one event.
double Pattern::beats() const {
    double b = 0;
    for (const auto& e : events) b += e.beats;
    return b;
}

// A form takes precedence over `seconds`, and a section counts each time the form names it: 8 bars
// named twice at meter 4 and tempo 60 make 64 seconds.
double Score::length() const {
    if (form.empty()) return seconds;
    double bars = 0;
    for (const auto& s : form) bars += sections.at(s).bars;
    return bars * meter * seconds_per_beat();
}

std::vector<std::string> overruns(const Score& score) {
    std::vector<std::string> out;
    for (const auto& [name, sec] : score.sections)
        for (const auto& p : sec.plays) {
            const Pattern& pat = score.patterns.at(p.pattern);
            // The last sounding event's end: trailing rests may run on.
            double held = 0, t = 0;
            for (const auto& e : pat.events) {
                t += e.beats;
                if (!e.rest) held = t;
            }
            // Repeats before the last count in full, the last one only up to its final note. With
            // meter 4, a 4-beat pattern ending in a one-beat rest, placed at bar 1 and played
            // twice, ends at 4 + 4 + 3 = 11 beats, too long for a 2-bar section.
            double end = p.at * score.meter + pat.beats() * (p.times - 1) + held;
            if (end > sec.bars * score.meter + 1e-9) out.push_back(name + ": " + p.pattern);
        }
    return out;
}

// Fills `score` as it reads, so after a failure it holds whatever came before the bad line.
bool parse_score(const std::string& text, Score& score, std::string& error) {
    std::istringstream in(text);
    std::string line, why;
    int number_of_line = 0;
    // Points into score.sections; a std::map does not move its elements on insertion, so it stays
    // valid as sections are added.
    Section* section = nullptr;
    auto fail = [&](const std::string& w) {
        error = "line " + std::to_string(number_of_line) + ": " + w;
        return false;
    };
    while (std::getline(in, line)) {
        ++number_of_line;
        auto ws = words(line);
        if (ws.empty()) continue;
        const std::string& key = ws[0];
        double v = 0;
        bool one_number = ws.size() == 2 && number(ws[1], v);
        // A known key with a value out of range matches no branch and ends at "cannot read". Zero
        // must not get through here, because seconds_per_beat divides by the tempo.
        if (key == "tempo" && one_number && v > 0)
            score.tempo = v;
        else if (key == "meter" && one_number && v > 0)
            score.meter = v;
        else if (key == "seed" && one_number)
            score.seed = static_cast<std::uint64_t>(v);
        else if (key == "level" && one_number)
            score.level = v;
        else if (key == "ceiling" && one_number)
            score.ceiling = v;
        else if (key == "seconds" && one_number && v > 0)
            score.seconds = v;
        else if (key == "tail" && one_number && v >= 0)
            score.tail = v;
        else if (key == "humanize" && one_number && v >= 0)
            score.humanize = v;
        else if (key == "kind" && ws.size() == 2 && (ws[1] == "music" || ws[1] == "effect"))
            score.music = ws[1] == "music";
        else if (key == "loop" && ws.size() == 2 && (ws[1] == "on" || ws[1] == "off"))
            score.loop = ws[1] == "on";
        else if (key == "room" && ws.size() == 5) {
            double a = 0, b = 0, c = 0, d = 0;
            if (!number(ws[1], a) || !number(ws[2], b) || !number(ws[3], c) || !number(ws[4], d))
                return fail("room SIZE DECAY DAMP WET");
            score.room_size = a, score.room_decay = b, score.room_damp = c, score.room_wet = d;
        } else if (key == "inst" && ws.size() >= 3) {
            Instrument inst;
            inst.name = ws[1];
            if (!kind_from_name(ws[2], inst.kind)) return fail("no instrument kind '" + ws[2] + "'");
            inst.params = params_of(ws, 3, why);
            if (!why.empty()) return fail(why);
            // Redefining an instrument replaces its settings but keeps its first place in the
            // order.
            if (!score.insts.contains(inst.name)) score.inst_order.push_back(inst.name);
            score.insts[inst.name] = inst;
        } else if (key == "bed" && ws.size() >= 3) {
            Bed bed;
            bed.name = ws[1];
            bed.kind = ws[2];
            if (!bed_kind_exists(bed.kind)) return fail("no bed kind '" + bed.kind + "'");
            bed.params = params_of(ws, 3, why, &bed.levels);
            if (!why.empty()) return fail(why);
            if (bed.levels.empty()) return fail("a bed needs at least one level point @BAR:DB");
            // Tested first because operator[] would insert a 0 and override the default verb.
            if (bed.params.contains("verb")) bed.verb = bed.params["verb"];
            score.beds.push_back(bed);
        } else if (key == "pat" && ws.size() >= 4 && ws[3] == ":") {
            if (!score.insts.contains(ws[2])) return fail("no instrument '" + ws[2] + "'");
            // Creates the pattern on first mention; an empty `inst` marks it as new. Later lines
            // may add events but must name the same instrument.
            Pattern& pat = score.patterns[ws[1]];
            if (!pat.inst.empty() && pat.inst != ws[2])
                return fail("pattern '" + ws[1] + "' changes instrument");
            pat.inst = ws[2];
            if (!parse_events(ws, 4, pat, why)) return fail(why);
        } else if (key == "sec" && ws.size() == 3 && number(ws[2], v) && v > 0) {
            // Naming a section again reopens it: the bars are replaced, the plays already there
            // remain.
            section = &score.sections[ws[1]];
            section->bars = v;
        } else if (key == "play" && ws.size() >= 2) {
            // Goes to the open section, or to the top level if none is open; `at` then counts
            // beats instead of bars.
            Placement p;
            if (!placement(ws, p, why)) return fail(why);
            if (!score.patterns.contains(p.pattern)) return fail("no pattern '" + p.pattern + "'");
            (section != nullptr ? section->plays : score.top_plays).push_back(p);
        } else if (key == "form" && ws.size() >= 2) {
            for (std::size_t i = 1; i < ws.size(); ++i) {
                if (!score.sections.contains(ws[i])) return fail("no section '" + ws[i] + "'");
                score.form.push_back(ws[i]);
            }
            // Closes the section, so later `play` lines go to the top level.
            section = nullptr;
        } else {
            return fail("cannot read '" + line + "'");
        }
    }
    // Can only be judged once all lines are read; the error therefore carries the last line's
    // number.
    if (score.length() <= 0) return fail("no length: give a form or `seconds`");
    return true;
}

}  // namespace skald
