/*
 * Builds what a tutorial step shows from its number: the text key, the icon values for that text
 * and the progress.
 */
#include "core/screens/tutorial.h"

#include <algorithm>

#include "core/config/tutorials.h"
#include "core/text/stringify.h"

namespace hx {

TutorialStep tutorial_step(int step) {
    TutorialStep out;
    out.step = step;
    out.text_key = std::string(Config::tutorial_text(step));
    // Nineteen gaps between the twenty texts: the bar is full at the winter's roll and stays full.
    const double last = static_cast<double>(Config::tutorials.size() - 1);
    // Dividing as doubles keeps the fraction: with twenty texts, step 5 gives 5/19, about 0.26,
    // and step 25 is clamped to 1.
    out.progress = std::clamp(static_cast<double>(step) / last, 0.0, 1.0);
    return out;
}

KeyedText TutorialStep::text() const {
    KeyedText out;
    // A pointing step gets an empty key and no icon values.
    if (text_key.empty()) return out;
    out.key = text_key;
    out.values.set("heart", std::string(Stringify::ICON_HEART));
    out.values.set("quality", std::string(Stringify::ICON_QUALITY));
    out.values.set("time", std::string(Stringify::ICON_TIME));
    out.values.set("home", std::string(Stringify::ICON_HOME));
    out.values.set("saga", std::string(Stringify::ICON_SAGA_FX));
    out.values.set("landmark", std::string(Stringify::ICON_LANDMARK));
    return out;
}

}  // namespace hx
