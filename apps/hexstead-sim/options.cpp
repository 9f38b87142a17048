/*
 * Turns the command line into a Parsed value: driver options, two flags, a replay path and an
 * error text. Defaults go in first and each option overwrites its own field, so a repeated option
 * counts by its last value. Nothing is printed here and no failure ends the process; the caller
 * has to look at the error before it uses the other fields, which may already hold a refused
 * value.
 */
#include "options.h"

#include <getopt.h>

#include <cstdlib>

namespace hx::sim {

std::string default_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts. With XDG_DATA_HOME=data and HOME=/home/u the first is passed
    // over and the result is /home/u/.local/share/hexstead.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/hexstead";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/hexstead";
    // With neither variable usable the folder is relative to the working directory.
    return "hexstead-data";
}

std::string usage() {
    return "usage: hexstead-sim [--data-dir DIR] [--now 2026-12-30T12:00:00Z] [--local-time 13:05:09]\n"
           "                    [--locale en|keys|de|...] [--leaderboard-url URL] [--text-faults]\n"
           "                    [--replay-log FILE] [--help] [--version]\n"
           "Plays the game without a window: one JSON command per line on standard input, one JSON\n"
           "answer per line on standard output.\n";
}

Parsed parse_options(int argc, char** argv) {
    // getopt_long returns these values. They start at 1 and stay far below '?' (63), which it
    // returns for an option it cannot take.
    enum { DATA_DIR = 1, NOW, LOCAL_TIME, LOCALE, LEADERBOARD_URL, TEXT_FAULTS, REPLAY_LOG, HELP, VERSION };
    static const option long_options[] = {
        {"data-dir", required_argument, nullptr, DATA_DIR},
        {"now", required_argument, nullptr, NOW},
        {"local-time", required_argument, nullptr, LOCAL_TIME},
        {"locale", required_argument, nullptr, LOCALE},
        {"leaderboard-url", required_argument, nullptr, LEADERBOARD_URL},
        {"text-faults", no_argument, nullptr, TEXT_FAULTS},
        {"replay-log", required_argument, nullptr, REPLAY_LOG},
        {"help", no_argument, nullptr, HELP},
        {"version", no_argument, nullptr, VERSION},
        {nullptr, 0, nullptr, 0},
    };
    Parsed p;
    p.options.data_dir = default_data_dir();
    // optind is global to the process, so a second call would otherwise start where the last one
    // stopped.
    optind = 1;
    opterr = 0;  // our own message, once
    int c;
    while ((c = getopt_long(argc, argv, "", long_options, nullptr)) != -1) {
        // optarg is null for options without an argument, and a std::string must not be built from
        // null.
        std::string value = optarg != nullptr ? optarg : "";
        switch (c) {
            case DATA_DIR:
                if (value.empty()) p.error = "--data-dir needs a directory";
                p.options.data_dir = value;
                break;
            case NOW:
                if (auto t = driver::parse_utc(value))
                    p.options.now = *t;
                else
                    p.error = "--now takes a UTC time such as 2026-12-30T12:00:00Z, not '" + value + "'";
                break;
            case LOCAL_TIME:
                if (auto s = driver::parse_time_of_day(value))
                    p.options.local_seconds = *s;
                else
                    p.error = "--local-time takes HH:MM:SS, not '" + value + "'";
                break;
            case LOCALE:
                if (value.empty()) p.error = "--locale needs a language code";
                p.options.locale = value;
                break;
            case LEADERBOARD_URL:
                p.options.leaderboard_url = value;
                break;
            case TEXT_FAULTS:
                p.options.report_text_faults = true;
                break;
            case REPLAY_LOG:
                if (value.empty()) p.error = "--replay-log needs a file";
                p.replay_log = value;
                break;
            case HELP:
                p.help = true;
                break;
            case VERSION:
                p.version = true;
                break;
            default:
                p.error = "unknown or incomplete option";
                // getopt_long has already stepped past the refused word: for a lone --bogus in
                // argv[1], optind is 2.
                if (optind > 0 && optind <= argc) p.error += std::string(": ") + argv[optind - 1];
                break;
        }
        // The first error wins; a later option cannot replace its message.
        if (!p.error.empty()) return p;
    }
    if (optind < argc) p.error = std::string("unexpected argument: ") + argv[optind];
    return p;
}

}  // namespace hx::sim
