#pragma once
// The run a submission to a board carries: that board's mode's recorded run, or null.
#include <nlohmann/json.hpp>

#include "core/backend/boards.h"

namespace hx {

class Data;

nlohmann::ordered_json recorded_run(const Data& data, Board board);

}  // namespace hx
