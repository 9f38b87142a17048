#pragma once
// The confirmation overlay without its drawing: a yes-or-back question whose yes runs the asker's
// operation. The overlay's parameters name the label, the caller and the operation ([text, caller,
// method]) as the design has them; the operation itself cannot travel in a parameter list, so it waits
// here, one entry per open confirmation, bottom to top. A confirmation opened by someone who left no
// operation here (a plain open_overlay("confirm", ...)) finds its operation by caller and method
// among the bound ones, or runs nothing.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ordered_map.h"
#include "core/signal.h"
#include "core/text/keyed_text.h"

namespace hx {

class Logic;
class Router;

struct ConfirmTexts {
    std::string_view heading;
    std::string_view description;
    friend bool operator==(const ConfirmTexts&, const ConfirmTexts&) = default;
};
// The heading and description keys of a confirmation, by the caller and operation its parameters
// name: most confirm an act that cannot be undone, the score's retry only asks to send it again.
ConfirmTexts confirm_texts(const nlohmann::ordered_json& params);

class ConfirmModel {
  public:
    using Json = nlohmann::ordered_json;

    ConfirmModel(Logic& logic, Router& router);
    ConfirmModel(const ConfirmModel&) = delete;
    ConfirmModel& operator=(const ConfirmModel&) = delete;

    // Opens "confirm" with [label, caller, method]; on_confirm runs once the player confirmed, after the
    // overlay is gone and its modal layer lowered. The label travels untranslated: a key, a keyed text
    // (label_of) or the labels of several actions confirmed at once (labels_of); tr_label reads it.
    void request(Json label, const std::string& caller, const std::string& method,
                 std::function<void()> on_confirm);
    static Json label_of(const KeyedText& text) { return to_json(text); }
    static Json labels_of(const std::vector<KeyedText>& texts);

    // An operation that a confirmation naming this caller and method runs (for askers that only open
    // the overlay, such as the leaderboard's retry). A later binding replaces an earlier one.
    void bind(const std::string& caller, const std::string& method, std::function<void()> operation);
    void unbind(const std::string& caller, const std::string& method);

    // The topmost overlay is a confirmation.
    bool is_open() const;
    // Yes: closes the topmost confirmation, then runs its operation. False when none is on top.
    bool confirm();
    // Back: closes it without running anything. False when none is on top.
    bool back();

  private:
    void on_overlay_opened(const std::string& key, const Json& params);

    Logic& logic_;
    Router& router_;
    std::function<void()> staged_;
    bool staging_ = false;
    std::vector<std::function<void()>> pending_;  // one per open confirmation, bottom to top
    OrderedMap<std::string, std::function<void()>> bound_;
    Connection opened_;
    Connection screen_;
};

}  // namespace hx
