#include "core/screens/tutorial.h"

#include <algorithm>

#include "core/config/tutorials.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"

namespace hx {

TutorialStep tutorial_step(int step) {
    TutorialStep out;
    out.step = step;
    out.text_key = std::string(Config::tutorial_text(step));
    // Nineteen gaps between the twenty texts: the bar is full at the winter's roll and stays full.
    const double last = static_cast<double>(Config::tutorials.size() - 1);
    out.progress = std::clamp(static_cast<double>(step) / last, 0.0, 1.0);
    return out;
}

std::string TutorialStep::text() const {
    if (text_key.empty()) return {};
    TextArgs icons;
    icons.set("heart", std::string(Stringify::ICON_HEART));
    icons.set("quality", std::string(Stringify::ICON_QUALITY));
    icons.set("time", std::string(Stringify::ICON_TIME));
    icons.set("home", std::string(Stringify::ICON_HOME));
    icons.set("saga", std::string(Stringify::ICON_SAGA_FX));
    icons.set("landmark", std::string(Stringify::ICON_LANDMARK));
    return tr(text_key, icons);
}

}  // namespace hx
