#pragma once
// Heap allocations made by the whole process so far, counted by this benchmark binary's own
// operator new: a frame's count shows the work that allocates every frame.
#include <cstdint>

namespace hx::bench {

std::uint64_t allocations();

}  // namespace hx::bench
