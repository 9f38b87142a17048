/*
 * Registers a TextFaultGuard with GoogleTest during static initialisation, before any test runs.
 */
#include "support/text_fault_guard.h"

namespace {
[[maybe_unused]] ::testing::Environment* const text_fault_guard =
    ::testing::AddGlobalTestEnvironment(new hx::test::TextFaultGuard);
}  // namespace
