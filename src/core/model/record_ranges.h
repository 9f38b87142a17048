#pragma once
// The ranges of the numbers a record holds that the rules use as they stand: enumerations and indices
// into the content tables. A record read from a file is used only when it passes; the
// notation itself already keeps reals finite and within the int range, and cubes small.
#include "core/model/records.h"

namespace hx {

bool in_range(const SagaRecord& saga);
bool in_range(const ProfileRecord& profile);

}  // namespace hx
