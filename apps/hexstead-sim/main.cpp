// hexstead-sim: the game without a window, driven by JSON lines.
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>

#include "core/driver/driver.h"
#include "options.h"
#include "platform/curl_transport.h"

int main(int argc, char** argv) {
    hx::sim::Parsed parsed = hx::sim::parse_options(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "hexstead-sim: " << parsed.error << "\n" << hx::sim::usage();
        return 2;
    }
    if (parsed.help) {
        std::cout << hx::sim::usage();
        return 0;
    }
    if (parsed.version) {
        std::cout << "hexstead-sim " << HEXSTEAD_VERSION << "\n";
        return 0;
    }
    // A reader that goes away ends the run with an error code rather than a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    parsed.options.make_transport = [] { return std::make_unique<hx::CurlTransport>(); };
    std::ofstream replay;
    if (!parsed.replay_log.empty()) {
        replay.open(parsed.replay_log, std::ios::out | std::ios::trunc);
        if (!replay) {
            std::cerr << "hexstead-sim: cannot write the replay log " << parsed.replay_log << "\n";
            return 2;
        }
        // Flushed line by line, so a run cut short still leaves its replay.
        parsed.options.on_replay_line = [&replay](const std::string& line) {
            replay << line << '\n' << std::flush;
        };
    }
    hx::driver::Driver driver(parsed.options);
    if (!driver.ok()) return 1;
    return driver.run(std::cin, std::cout);
}
