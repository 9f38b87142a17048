#pragma once
// Fails the running test whenever the process-wide translation shows a text with a placeholder left
// unfilled, or a text of counts without its count: every screen a test opens checks its texts for free.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/translation.h"

namespace hx::test {

class TextFaultGuard : public ::testing::Environment {
  public:
    void SetUp() override {
        translation().set_fault_hook([](const TextFault& f) {
            ADD_FAILURE() << f.key << " (" << f.locale << ") was shown with" << f.fault << " text: \""
                          << f.text << "\"";
        });
    }
    void TearDown() override { translation().set_fault_hook(nullptr); }
};

// Within its scope faults are collected instead of failing, for a test that shows a bare text on purpose.
class CollectTextFaults {
  public:
    CollectTextFaults() : saved_(translation().fault_hook()) {
        translation().set_fault_hook([this](const TextFault& f) { faults.push_back(f); });
    }
    ~CollectTextFaults() { translation().set_fault_hook(saved_); }
    CollectTextFaults(const CollectTextFaults&) = delete;
    CollectTextFaults& operator=(const CollectTextFaults&) = delete;

    std::vector<TextFault> faults;

  private:
    TextFaultHook saved_;
};

}  // namespace hx::test
