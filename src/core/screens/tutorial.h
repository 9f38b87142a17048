#pragma once
// What one step of the tutorial shows: its text with the icons in place, or none for a pointing
// step, and how far the tutorial has come. The screens decide when a step is due; the overlay shows
// the step the profile holds and raises it one frame after it opened.
#include <string>

#include "core/text/keyed_text.h"

namespace hx {

struct TutorialStep {
    int step = 0;
    std::string text_key;  // empty: a pointing step, closed only by pressing the highlighted control
    double progress = 0;   // 0..1, full from the last step with a text on
    bool pointing() const { return text_key.empty(); }
    // The text to show, its {heart}, {quality}, {time}, {home}, {saga} and {landmark} as icons.
    KeyedText text() const;
};

TutorialStep tutorial_step(int step);

}  // namespace hx
