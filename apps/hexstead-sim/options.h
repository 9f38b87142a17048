#pragma once
// The driver's command line.
#include <string>

#include "core/driver/driver.h"

namespace hx::sim {

struct Parsed {
    driver::Options options;
    bool help = false;
    bool version = false;
    std::string replay_log;  // --replay-log: where the replay log goes; empty: nowhere
    std::string error;       // non-empty: the command line is wrong
};

Parsed parse_options(int argc, char** argv);
std::string usage();
// The game's own user data directory: $XDG_DATA_HOME/hexstead, else ~/.local/share/hexstead.
std::string default_data_dir();

}  // namespace hx::sim
