// skald: renders one score to one sound file.
//
//   skald SCORE OUT.ogg [--wav OUT.wav] [--report]
//   skald --measure FILE.ogg...     length, loudness, true peak and DC of files as shipped
//
// The output is rewritten only when its bytes change, so its time stamp tells what was redone.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "loudness.h"
#include "ogg_writer.h"
#include "render.h"
#include "score.h"

namespace {

// Returns true without touching the file when it already holds these bytes. Otherwise the new
// content goes to a file beside it, such as song.ogg.tmp, which is then renamed over the old one,
// so a reader never finds half-written output under the real name. False means the bytes could not
// be written or moved.
bool write_if_changed(const std::filesystem::path& path, const std::string& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream old;
        if (in) old << in.rdbuf();
        if (in && old.str() == bytes) return true;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// An unreadable file is reported and turns the result to 1, but the files after it are still
// measured.
int measure(int argc, char** argv) {
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        OggVorbis_File vf;
        if (ov_fopen(argv[i], &vf) != 0) {
            std::fprintf(stderr, "skald: cannot read %s\n", argv[i]);
            status = 1;
            continue;
        }
        int channels = ov_info(&vf, -1)->channels;
        skald::Stereo s;
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            // Gives at most 4096 frames per call, 0 at the end and a negative number on an error.
            // The samples stay in the decoder's own buffers, so they are copied out before the
            // next call.
            long n = ov_read_float(&vf, &pcm, 4096, &section);
            if (n <= 0) break;
            for (long k = 0; k < n; ++k) {
                s.l.push_back(pcm[0][k]);
                // A mono file fills both sides with the same samples, so it reads 3 dB louder than
                // one channel alone would.
                s.r.push_back(pcm[channels > 1 ? 1 : 0][k]);
            }
        }
        ov_clear(&vf);
        auto l = skald::measure_loudness(s);
        std::printf("%s\t%.1f s\t%.1f LUFS\t%.1f LUFS max\t%.1f dBTP\t%.5f DC\n",
                    std::filesystem::path(argv[i]).stem().string().c_str(),
                    static_cast<double>(s.size()) / skald::RATE, l.integrated, l.momentary_max,
                    skald::true_peak_db(s), skald::dc_offset(s));
    }
    return status;
}

}  // namespace

// Exits with 2 for a wrong command line, 1 when something can't be read, parsed or written, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--measure") return measure(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: skald SCORE OUT.ogg [--wav OUT.wav] [--report]\n");
        return 2;
    }
    std::string wav;
    bool report = false;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        // As the last argument, --wav has no file name to take and ends up as an unknown option.
        if (a == "--wav" && i + 1 < argc)
            wav = argv[++i];
        else if (a == "--report")
            report = true;
        else {
            std::fprintf(stderr, "skald: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "skald: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // "include FILE" lines (beside the score) are replaced by that file: a variant shares its notes.
    std::string expanded;
    {
        std::istringstream lines(text.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("include ", 0) == 0) {
                // For songs/a.txt, "include notes.txt" opens songs/notes.txt; an absolute path is
                // used as it is.
                std::filesystem::path inc = std::filesystem::path(argv[1]).parent_path() / line.substr(8);
                std::ifstream f(inc, std::ios::binary);
                if (!f) {
                    std::fprintf(stderr, "skald: cannot include %s\n", inc.string().c_str());
                    return 1;
                }
                std::ostringstream t;
                t << f.rdbuf();
                // Included text isn't searched for further includes. The added newline keeps its
                // last line from running into the next line of the score.
                expanded += t.str() + "\n";
            } else {
                expanded += line + "\n";
            }
        }
    }
    skald::Score score;
    std::string error;
    if (!skald::parse_score(expanded, score, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // The output's name, without folder or extension, feeds both the renderer and the stream's
    // serial number. A serial drawn from a clock or at random would change the bytes on every run
    // and defeat the comparison in write_if_changed.
    std::string name = std::filesystem::path(argv[2]).stem().string();
    skald::Rendered r = skald::render(score, name);
    std::string ogg = skald::encode_vorbis(r.pcm, score.music ? 0.4 : 0.5,
                                           static_cast<std::uint32_t>(skald::hash_name(name)));
    // An empty string is how encode_vorbis tells of failure.
    if (ogg.empty() || !write_if_changed(argv[2], ogg)) {
        std::fprintf(stderr, "skald: could not write %s\n", argv[2]);
        return 1;
    }
    if (!wav.empty() && !write_if_changed(wav, skald::wav_bytes(r.pcm))) return 1;
    if (report) {
        auto l = skald::measure_loudness(r.audio);
        std::printf("%s: %.2f s, %.2f LUFS integrated, %.2f LUFS max momentary, %.2f dBTP\n", name.c_str(),
                    static_cast<double>(r.audio.size()) / skald::RATE, l.integrated, l.momentary_max,
                    skald::true_peak_db(r.audio));
    }
    return 0;
}
