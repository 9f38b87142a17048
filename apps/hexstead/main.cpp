// hexstead: the game in its window.
#include <getopt.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "game/game_app.h"

namespace {

const char* usage() {
    return "usage: hexstead [options]\n"
           "  --windowed           start in a window instead of full screen\n"
           "  --data-dir DIR       keep saves and settings in DIR instead of the user data folder\n"
           "  --screenshot FILE    render the first frames after start, save the window as a PNG, exit\n"
           "  --screenshot-frames N  frames to render before the screenshot (default 10)\n"
           "  --skip-title         go straight past the title (for screenshots of the menu)\n"
           "  --version            print the version and exit\n"
           "  --help               print this help and exit\n";
}

}  // namespace

int main(int argc, char** argv) {
    hx::game::GameOptions options;
    std::string screenshot;
    int screenshot_frames = 10;
    // Counted from 1 so that no option shares a value with '?', which getopt_long returns for a
    // word it refuses.
    enum { WINDOWED = 1, DATA_DIR, SCREENSHOT, SCREENSHOT_FRAMES, SKIP_TITLE, VERSION, HELP };
    const option longs[] = {
        {"windowed", no_argument, nullptr, WINDOWED},
        {"data-dir", required_argument, nullptr, DATA_DIR},
        {"screenshot", required_argument, nullptr, SCREENSHOT},
        {"screenshot-frames", required_argument, nullptr, SCREENSHOT_FRAMES},
        {"skip-title", no_argument, nullptr, SKIP_TITLE},
        {"version", no_argument, nullptr, VERSION},
        {"help", no_argument, nullptr, HELP},
        {nullptr, 0, nullptr, 0},
    };
    // Silences getopt's own message; the default case below prints one with the usage text.
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, "", longs, nullptr)) != -1) {
        switch (c) {
            case WINDOWED:
                options.windowed = true;
                break;
            case DATA_DIR:
                // required_argument means getopt_long never gets here with a null optarg; a
                // missing value lands in the default case.
                options.data_dir = optarg;
                break;
            case SCREENSHOT:
                screenshot = optarg;
                break;
            case SCREENSHOT_FRAMES: {
                char* end = nullptr;
                long n = std::strtol(optarg, &end, 10);
                // Three kinds of bad input end here: no digits at all (end has not moved),
                // trailing text such as 12x (end rests on the x), and a number out of range.
                // strtol clamps an overflowing number to the limits of long, which the range test
                // also refuses, and the upper bound keeps the cast to int below exact.
                if (end == optarg || *end != '\0' || n < 1 || n > 100000) {
                    std::cerr << "hexstead: --screenshot-frames wants a number from 1 up\n" << usage();
                    return 2;
                }
                screenshot_frames = static_cast<int>(n);
                break;
            }
            case SKIP_TITLE:
                options.skip_title = true;
                break;
            // Version and help answer as soon as they are met, so a wrong option is reported only
            // if it stands before them.
            case VERSION:
                std::cout << "hexstead " << HEXSTEAD_VERSION << "\n";
                return 0;
            case HELP:
                std::cout << usage();
                return 0;
            default:
                std::cerr << "hexstead: unknown or incomplete option "
                          << (optind > 0 && optind <= argc ? argv[optind - 1] : "") << "\n"
                          << usage();
                return 2;
        }
    }
    if (optind < argc) {
        std::cerr << "hexstead: unexpected argument " << argv[optind] << "\n" << usage();
        return 2;
    }
    hx::game::GameApp game;
    // A screenshot run need not wait for the display between frames. This has to come before
    // start(), which is handed the options.
    if (!screenshot.empty()) options.vsync = false;
    // Exit code 1 means the game or the screenshot failed, 2 that the command line was wrong.
    if (!game.start(options)) return 1;
    if (screenshot.empty()) return game.run();
    // A fixed sixtieth of a second per frame, so the picture shows the same moment however fast the
    // machine draws.
    game.app().screenshot_after(screenshot_frames, screenshot, true);
    // The body is empty because the condition does the work; the loop ends once frame() returns
    // false.
    while (game.frame(1.0 / 60)) {
    }
    // Leaving the loop does not prove that a picture was written, so the exit code rests on this
    // answer.
    if (!game.app().screenshot_saved()) {
        std::cerr << "hexstead: could not save the screenshot to " << screenshot << "\n";
        return 1;
    }
    return 0;
}
